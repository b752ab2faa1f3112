// Frame nodes looked up by id: built once per check so that every beam end is found in log time instead
// of by walking the node list.
#pragma once

#include "game/domain/editable_blueprint.hpp"
#include "game/domain/vec2.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace game {

/// A snapshot of the nodes' ids and positions; later changes to the design do not reach it.
class NodeIndex {
public:
    explicit NodeIndex(std::span<const EditableNode> nodes);

    /// The position of the first node in list order with that id, or nothing when there is none.
    std::optional<Vec2> Find(std::int32_t id) const;
    /// As Find, with (0, 0) for a missing id: where a beam naming a missing node is measured from.
    Vec2 PositionOrOrigin(std::int32_t id) const { return Find(id).value_or(Vec2{0.0f, 0.0f}); }

private:
    std::vector<std::pair<std::int32_t, Vec2>> _byId; // sorted by id; among equal ids, list order
};

} // namespace game
