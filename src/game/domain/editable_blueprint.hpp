// The editable form of a vehicle design: frame nodes joined by beams, plus wheels and engines placed on the
// frame. One counter, nextId, numbers every element of the design; ids are never handed out twice within
// one line of edits and travel with every copy.
#pragma once

#include "game/domain/vec2.hpp"
#include "game/domain/vehicle_blueprint.hpp"
#include "game/domain/wheel_size.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace game {

// Each record declares its stored fields in order; the JSON text follows that order.

struct EditableNode {
    std::int32_t id = 0;
    Vec2 position;

    template <class Fields, class Self> static void DeclareFields(Fields& fields, Self& self) {
        fields.Field("id", self.id);
        fields.Field("position", self.position);
    }
    constexpr bool operator==(const EditableNode&) const = default;
};

struct EditableBeam {
    std::int32_t id = 0;
    std::int32_t nodeA = 0;
    std::int32_t nodeB = 0;

    template <class Fields, class Self> static void DeclareFields(Fields& fields, Self& self) {
        fields.Field("id", self.id);
        fields.Field("nodeA", self.nodeA);
        fields.Field("nodeB", self.nodeB);
    }
    constexpr bool operator==(const EditableBeam&) const = default;
};

struct EditableWheel {
    std::int32_t id = 0;
    Vec2 position; ///< axle, metres
    WheelSize size = WheelSize::Small;

    template <class Fields, class Self> static void DeclareFields(Fields& fields, Self& self) {
        fields.Field("id", self.id);
        fields.Field("position", self.position);
        fields.Field("size", self.size);
    }
    constexpr bool operator==(const EditableWheel&) const = default;
};

struct EditableEngine {
    std::int32_t id = 0;
    Vec2 position;

    template <class Fields, class Self> static void DeclareFields(Fields& fields, Self& self) {
        fields.Field("id", self.id);
        fields.Field("position", self.position);
    }
    constexpr bool operator==(const EditableEngine&) const = default;
};

/// A design owned by whoever holds it (the edit history, one of its undo or redo entries, or a private
/// copy). Copies share nothing. The editing operations keep these rules, and BlueprintJson::Read refuses
/// stored text that breaks them: ids are unique across all four lists and below nextId; every beam names
/// nodes present in `nodes`; list order is meaningful.
struct EditableBlueprint {
    std::string id = "editable";
    std::int32_t schemaVersion = 1;
    std::int32_t nextId = 1;
    std::vector<EditableNode> nodes;
    std::vector<EditableBeam> beams;
    std::vector<EditableWheel> wheels;
    std::vector<EditableEngine> engines;

    /// Hands out nextId and advances it. Every element an edit adds takes its id from here when added.
    std::int32_t AllocateId() { return nextId++; }

    /// An independent copy made through the design's JSON text, equal in every field and bit for bit in
    /// every coordinate. Never fails: a design the text cannot carry (a non-finite coordinate, say, which
    /// no edit makes) is copied member by member instead.
    EditableBlueprint Clone() const;

    /// The runtime form, in list order. Every beam must name existing nodes (the invariant above); an end
    /// naming a missing node is a programming error and lies at (0, 0).
    VehicleBlueprint ToRuntime() const;

    template <class Fields, class Self> static void DeclareFields(Fields& fields, Self& self) {
        fields.Field("id", self.id);
        fields.Field("schemaVersion", self.schemaVersion);
        fields.Field("nextId", self.nextId);
        fields.Field("nodes", self.nodes);
        fields.Field("beams", self.beams);
        fields.Field("wheels", self.wheels);
        fields.Field("engines", self.engines);
    }

    bool operator==(const EditableBlueprint&) const = default;
};

} // namespace game
