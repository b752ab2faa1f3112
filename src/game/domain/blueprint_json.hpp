// The stored form of a design: one compact JSON object, keys in field order, every key present, floats
// written so that they read back to the identical 32-bit value, WheelSize as its integer.
//
// Reading stored text trusts nothing: text that is not a design is refused whole, with a short reason, and
// the caller treats it as absent. Absent keys keep the values of a new design; extra keys are ignored.
#pragma once

#include "game/domain/editable_blueprint.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace game {

/// A design read from text, or the reason the text is not one.
struct BlueprintReadResult {
    std::optional<EditableBlueprint> blueprint;
    std::string error;

    explicit operator bool() const { return blueprint.has_value(); }
};

class BlueprintJson {
public:
    // Caps far above anything the editor makes (its limits are tens of elements and a few KB of text),
    // low enough that hostile text costs little.
    static constexpr std::size_t MaxTextBytes = 1 << 20;
    static constexpr int MaxDepth = 16; ///< a design nests 4 deep
    static constexpr std::size_t MaxElementsPerList = 1024;
    static constexpr std::size_t MaxNameBytes = 256;
    static constexpr std::int32_t MaxNextId = 1 << 30; ///< leaves AllocateId a billion steps of room
    /// Metres from the origin on either axis; far beyond any course, near enough that masses, centres and
    /// lengths computed from the coordinates stay finite.
    static constexpr float MaxCoordinate = 1.0e6f;
    /// The one record layout this game writes and reads.
    static constexpr std::int32_t SchemaVersion = 1;

    static std::string Write(const EditableBlueprint& blueprint);

    /// Reads stored text. Refuses bad syntax, a key given twice in one object, wrong value types, numbers
    /// beyond the float range, text or lists over the caps above, coordinates beyond MaxCoordinate, a
    /// schemaVersion other than SchemaVersion, ids below 1 or repeated across the lists, nextId not above
    /// every id (or over MaxNextId), and beams that name missing nodes.
    static BlueprintReadResult Read(std::string_view text);

    /// The first broken rule of a design's invariant (a UTF-8 name, the schema version, ids, nextId, beam
    /// ends, coordinates within MaxCoordinate, the caps above), or nothing when the design is sound.
    static std::optional<std::string> FindFault(const EditableBlueprint& blueprint);
    /// FindFault, and what a design read from a text must hold besides: wheel sizes of 0 or 1 only (the
    /// operations read any other size as large, but no text of ours carries one). Read refuses these.
    static std::optional<std::string> FindTextFault(const EditableBlueprint& blueprint);

    /// Reads text into `blueprint` checking types and syntax only; Clone's way back from its own text.
    static bool ReadFields(std::string_view text, EditableBlueprint& blueprint, std::string& error);
};

} // namespace game
