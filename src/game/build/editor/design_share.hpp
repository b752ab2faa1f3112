// The editor's "分享" and "导入": the current design as a share code with the line the player reads, and
// a pasted code turned into a design for the level being built, or refused whole with the reason.
#pragma once

#include "game/domain/build_rules.hpp"
#include "game/domain/editable_blueprint.hpp"
#include "game/domain/s0_prototype_config.hpp"
#include "game/domain/share_code.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace game {

struct DesignShareResult {
    std::optional<std::string> code;
    std::string message;
};

struct DesignImportResult {
    /// The design to load, named for the level being built; nothing when the code is refused.
    std::optional<EditableBlueprint> design;
    std::string message;
};

class DesignShare {
public:
    static constexpr std::string_view CopiedText = "分享码已复制：{0}";
    static constexpr std::string_view NotCopiedText = "分享码：{0}（无法写入剪贴板，请手动复制）";
    static constexpr std::string_view ShareRefusedText = "这辆车无法生成分享码";
    static constexpr std::string_view ImportedText = "已导入分享的车辆";
    static constexpr std::string_view ImportedFromText = "已导入分享的车辆（原为第 {0} 关设计）";
    static constexpr std::string_view EmptyText = "剪贴板里没有分享码";
    static constexpr std::string_view NotACodeText = "这不是车辆分享码";
    static constexpr std::string_view NewerVersionText = "分享码来自更新版本的游戏，暂时无法导入";
    static constexpr std::string_view DamagedText = "分享码不完整或已损坏，请重新复制";
    static constexpr std::string_view BadCarText = "分享码里的车辆数据无效，无法导入";
    static constexpr std::string_view UnfitText = "分享的车辆不适合本关：{0}";

    /// Codes up to this many characters show whole on the message line; a longer one shows its start
    /// and its end around "…" (the clipboard holds it whole), so the line never runs off the screen.
    static constexpr std::size_t ShownWhole = 96;

    /// The code of `design` for `levelId`. `copied` says whether the clipboard took it, which picks the
    /// line the player reads.
    static DesignShareResult Share(const EditableBlueprint& design, std::int32_t levelId, bool copied);
    /// Whether sharing can make a code of `design` at all, with the code.
    static ShareCodeWriteResult Code(const EditableBlueprint& design, std::int32_t levelId);
    /// `code` as the message line shows it.
    static std::string Shown(std::string_view code);

    /// A pasted text (the clipboard's, or a text box's; nothing when empty) as a design for level
    /// `levelId` with `rules`: refused with the reason when it is not a share code this game reads, or
    /// when the car in it would not pass the pre-launch check on this level. A car built for another
    /// level is welcome when it passes this level's check. The design takes the level's name.
    static DesignImportResult Import(const std::optional<std::string>& text, std::int32_t levelId,
                                     std::int32_t levelCount, const BuildRules& rules,
                                     const S0PrototypeConfig& config);

    /// `design` with every id moved up so that the lowest possible one is `firstFreeId`, nextId with
    /// them: loaded over a design whose nextId is `firstFreeId`, it hands out no id the history already
    /// gave. Unchanged when the ids would leave the stored range.
    static EditableBlueprint Renumbered(EditableBlueprint design, std::int32_t firstFreeId);
};

} // namespace game
