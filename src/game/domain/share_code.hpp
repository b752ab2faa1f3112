// Share codes: a car as a short line of text a player can paste into a chat or a link, with the level it
// was built for and, optionally, the ghost of its best run.
//
// A code reads "VT1." and then URL- and chat-safe characters (A–Z a–z 0–9 - _). Behind the prefix, which
// names the format version, lies a small framed record: its flags, its unpacked length, the record
// itself (deflated when that is shorter) and a CRC-32 over all of it. The record holds the design as the
// editor can make it: every coordinate as a point of a 1 mm lattice (packed on the coarsest lattice, up
// to the 0.25 m grid, that holds them all) plus, for the few off the lattice, the floats between, wheel
// sizes as small or large, the element ids and nextId. The design's name does not travel: a car read from a
// code is named after its level, as the editor names the designs it makes.
//
// Reading trusts nothing: every fault is one reason, and reading costs time bounded by the length cap.
#pragma once

#include "game/domain/editable_blueprint.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

/// What a code carries.
struct SharedCar {
    std::int32_t levelId = 1;
    EditableBlueprint design;
    /// The packed ghost of a run (see GhostCodec), carried as it is; empty when the code has none.
    std::vector<std::uint8_t> ghost;
    /// Read from a code that carries the car on the 1 mm lattice only (see ShareCode::Write).
    bool rounded = false;
};

/// Why a text is not a share code this game reads. Each has its own line for the player.
enum class ShareCodeFault {
    None,
    NotAShareCode,  ///< no "VT<version>." prefix, empty, or too long
    UnknownVersion, ///< a format version this game does not read
    BadCharacter,   ///< a character outside the code's alphabet
    CutShort,       ///< the code ends before its record does
    Damaged,        ///< the checksum does not match, or characters follow the record
    Unpack,         ///< the record does not unpack, or would unpack beyond the cap
    BadContent,     ///< the record does not hold a sound car (counts, ranges, ids, beam ends)
};

struct ShareCodeReadResult {
    std::optional<SharedCar> car;
    ShareCodeFault fault = ShareCodeFault::None;
    std::string error; ///< one line in English for the tools; the editor shows its own text per fault

    explicit operator bool() const { return car.has_value(); }
};

struct ShareCodeWriteResult {
    std::optional<std::string> code;
    std::string error;

    explicit operator bool() const { return code.has_value(); }
};

class ShareCode {
public:
    static constexpr std::string_view Magic = "VT";
    static constexpr std::int32_t Version = 1;
    /// The lattice every coordinate is put on, metres per step.
    static constexpr std::int32_t StepsPerMetre = 1000;
    /// Coordinates beyond this many metres from the origin (on either axis) are not shared; the build
    /// area is a few metres wide.
    static constexpr std::int32_t MaxCoordinateMetres = 1000;
    // The most of each element any level lets the editor make.
    static constexpr std::size_t MaxNodes = 40;
    static constexpr std::size_t MaxBeams = 60;
    static constexpr std::size_t MaxWheels = 6;
    static constexpr std::size_t MaxEngines = 4;
    static constexpr std::int32_t MaxLevelId = 255;
    /// A ghost rides along up to this many packed bytes.
    static constexpr std::size_t MaxGhostBytes = 48 * 1024;
    /// The unpacked record: a car at the limits is well under 1 KB, plus a ghost.
    static constexpr std::size_t MaxRecordBytes = 4096 + MaxGhostBytes;
    /// A car's code keeps to this length: past it, the car travels on the 1 mm lattice alone.
    static constexpr std::size_t ExactCodeChars = 600;
    /// Longer text is not read at all.
    static constexpr std::size_t MaxCodeChars = 72 * 1024;

    /// The code of `car`. The car travels exactly, bit for bit, when its code then keeps within
    /// ExactCodeChars (a ghost not counted), which every car of a few dozen parts does; a larger car
    /// whose points lie off the lattice travels rounded to the millimetre (`Quantise`). Refuses a design
    /// beyond the caps above, with a coordinate that is not a number or beyond MaxCoordinateMetres, or one
    /// that is not sound (the stored-design rules), and a level outside 1..MaxLevelId.
    static ShareCodeWriteResult Write(const SharedCar& car);

    /// Reads a code; white space around it is ignored. `levelCount` is the number of levels the game
    /// has: a code for a level beyond it is refused.
    static ShareCodeReadResult Read(std::string_view code, std::int32_t levelCount);

    /// The design as a rounded code carries it for `levelId`: coordinates on the 1 mm lattice, wheel
    /// sizes small or large, named after the level. An exact code gives the same but for the coordinates.
    static EditableBlueprint Quantise(const EditableBlueprint& design, std::int32_t levelId);

    /// The name a design read from a code for `levelId` carries.
    static std::string DesignName(std::int32_t levelId);
};

} // namespace game
