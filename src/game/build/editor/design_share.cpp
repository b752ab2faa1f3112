// Sharing and importing designs in the editor.
#include "game/build/editor/design_share.hpp"

#include "game/domain/blueprint_json.hpp"
#include "game/domain/preflight_validator.hpp"
#include "game/domain/text_format.hpp"

#include <vector>

namespace game {

// Turns a design into a share code with a message for the player, and a pasted text back into a
// design that fits the current level. Import either returns a design or only the text explaining
// the refusal, and it changes no stored design. Renumbered is a separate step that moves a
// design's ids clear of those already in use.
ShareCodeWriteResult DesignShare::Code(const EditableBlueprint& design, std::int32_t levelId) {
    return ShareCode::Write({levelId, design, {}});
}

DesignShareResult DesignShare::Share(const EditableBlueprint& design, std::int32_t levelId, bool copied) {
    const ShareCodeWriteResult written = Code(design, levelId);
    if (!written)
        return {std::nullopt, std::string(ShareRefusedText)};
    // The code is returned even when copying failed; `copied` only selects the message.
    return {written.code, Format(copied ? CopiedText : NotCopiedText, {Shown(*written.code)})};
}

std::string DesignShare::Shown(std::string_view code) {
    if (code.size() <= ShownWhole)
        return std::string(code);
    // The start names the format and the end holds the checksum: enough to tell two codes apart.
    constexpr std::size_t Head = 64;
    // A shortened 200-character code shows its first 64 characters, an ellipsis and the characters
    // from 184 on.
    constexpr std::size_t Tail = 16;
    std::string shown(code.substr(0, Head));
    shown += "…";
    shown += code.substr(code.size() - Tail);
    return shown;
}

DesignImportResult DesignShare::Import(const std::optional<std::string>& text, std::int32_t levelId,
                                       std::int32_t levelCount, const BuildRules& rules,
                                       const S0PrototypeConfig& config) {
    if (!text || text->empty())
        return {std::nullopt, std::string(EmptyText)};
    const ShareCodeReadResult read = ShareCode::Read(*text, levelCount);
    if (!read) {
        switch (read.fault) {
        case ShareCodeFault::UnknownVersion:
            return {std::nullopt, std::string(NewerVersionText)};
        case ShareCodeFault::BadCharacter:
        case ShareCodeFault::CutShort:
        case ShareCodeFault::Damaged:
            return {std::nullopt, std::string(DamagedText)};
        case ShareCodeFault::Unpack:
        case ShareCodeFault::BadContent:
            return {std::nullopt, std::string(BadCarText)};
        default:
            return {std::nullopt, std::string(NotACodeText)};
        }
    }
    EditableBlueprint design = read.car->design;
    // The design takes this level's name, whichever level the code was made for.
    design.id = ShareCode::DesignName(levelId);
    // A readable code is still checked against this level's rules and configuration, and only the
    // first problem is reported.
    const std::vector<std::string> problems = PreflightValidator::Validate(design, config, rules);
    if (!problems.empty())
        return {std::nullopt, Format(UnfitText, {problems.front()})};
    const std::string message = read.car->levelId == levelId ? std::string(ImportedText)
                                                             : Format(ImportedFromText, {read.car->levelId});
    return {std::move(design), message};
}

EditableBlueprint DesignShare::Renumbered(EditableBlueprint design, std::int32_t firstFreeId) {
    const std::int64_t offset = std::int64_t{firstFreeId} - 1;
    // The sum is taken in 64 bits, so it cannot wrap before the limit is tested. A first free id
    // of 1 needs no shift, and a shift past the limit leaves the design as it was.
    if (offset <= 0 || design.nextId + offset > BlueprintJson::MaxNextId)
        return design;
    const auto shift = [offset](std::int32_t& id) { id = static_cast<std::int32_t>(id + offset); };
    for (EditableNode& node : design.nodes)
        shift(node.id);
    // Beams name their end nodes by id, so both ends move by the same offset as the nodes. With a
    // first free id of 11, a beam from node 1 to node 2 becomes one from 11 to 12.
    for (EditableBeam& beam : design.beams) {
        shift(beam.id);
        shift(beam.nodeA);
        shift(beam.nodeB);
    }
    for (EditableWheel& wheel : design.wheels)
        shift(wheel.id);
    for (EditableEngine& engine : design.engines)
        shift(engine.id);
    // The counter moves too, otherwise ids handed out later could repeat the shifted ones.
    shift(design.nextId);
    return design;
}

} // namespace game
