// The design being edited in the build editor: its undo history, the message line every edit leaves, the
// build rules and configuration it is judged by, and when it is written to the player's progress.
#pragma once

#include "game/build/blueprint_history.hpp"
#include "game/build/editor/design_readout.hpp"
#include "game/domain/build_rules.hpp"
#include "game/domain/editable_blueprint.hpp"
#include "game/domain/s0_prototype_config.hpp"
#include "game/flow/s2_level_definition.hpp"
#include "game/flow/s2_progress.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace game {

/// Owns the edit history (and so every copy of the design) from `Open` on. The progress it stores into is
/// handed in and must outlive the session.
class DesignSession {
public:
    static constexpr const char* InitialMessage = "画车架：在建造区拖动鼠标或手指";

    /// The scene's two configuration assets; `rules` are this session's own copy from here on.
    void Configure(const S0PrototypeConfig& config, const BuildRules& rules);

    /// Picks the level's design: its stored one, else a copy of the previous level's (the carry-over
    /// prompt then waits for the player), else a new design named "level-{0}-player". `changed` runs after
    /// every replacement of the current design.
    void Open(const S2LevelDefinition& level, S2Progress progress, std::function<void()> changed);

    bool IsOpen() const { return _history.has_value(); }
    const EditableBlueprint& Current() const { return _history->Current(); }
    BlueprintHistory& History() { return *_history; }
    const S0PrototypeConfig& Config() const { return config; }
    const BuildRules& Rules() const { return rules; }
    /// The scene's rules; the assembly canvas only ever widens their build bounds.
    BuildRules& Rules() { return rules; }
    std::int32_t LevelId() const { return _levelId; }

    /// Runs `action` on a copy of the design as one undo step; the message line shows `success`, the
    /// over-budget warning or `failure`. Returns whether the change was kept.
    bool Execute(const BlueprintHistory::Mutation& action, std::string_view success,
                 std::string_view failure);

    /// Edits refused since the session opened; the refusal sound counts them.
    std::uint32_t RefusalCount() const { return _refusalCount; }

    const std::string& Message() const { return _message; }
    void SetMessage(std::string_view message) { _message = message; }

    /// Whether the carry-over prompt is still waiting for the player's choice.
    bool AwaitingInheritanceChoice() const { return _awaitingInheritanceChoice; }
    void CloseInheritanceChoice() { _awaitingInheritanceChoice = false; }

    /// Whether the level's stored text could not be read and still waits, unreplaced.
    bool KeepsUnreadableStoredDesign() const { return _keepUnreadableStoredDesign; }
    /// The carried design is about to take the unreadable text's place: the text is set aside under
    /// "S2.Level.{0}.Blueprint.Unread" first.
    void ReplaceUnreadableStoredDesign();

    /// Stores the design as the level's own, unless the carry-over prompt is open or the level's stored text
    /// could not be read and nothing has replaced it yet.
    void StoreAfterChange();
    /// Stores the design on the way out to the level list, the carry-over prompt's included.
    void StoreOnLeaving();

    /// The design's metrics, counts and check results, worked out again only when the design changed.
    const DesignReadout& Readout() const;

private:
    S0PrototypeConfig config;
    BuildRules rules;
    S2Progress _progress;
    std::int32_t _levelId = 0;
    std::optional<BlueprintHistory> _history;
    std::string _message = InitialMessage;
    bool _awaitingInheritanceChoice = false;
    std::uint32_t _refusalCount = 0;
    /// Set when the level's stored text is not a readable design: that text stays stored until the
    /// player's first accepted change replaces it.
    bool _keepUnreadableStoredDesign = false;
    // Of the current design, dropped whenever the design changes; the GUI's passes read it.
    mutable std::optional<DesignReadout> _readout;
    // The build bounds the readout judged against: the canvas widens them on a zoom-out.
    mutable Rect _readoutBounds;
};

} // namespace game
