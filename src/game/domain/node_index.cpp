// Sorting the nodes once by id keeps the first node of a repeated id in front of the later ones.
#include "game/domain/node_index.hpp"

#include <algorithm>

namespace game {

NodeIndex::NodeIndex(std::span<const EditableNode> nodes) {
    _byId.reserve(nodes.size());
    for (const EditableNode& node : nodes)
        _byId.emplace_back(node.id, node.position);
    std::stable_sort(_byId.begin(), _byId.end(),
                     [](const auto& left, const auto& right) { return left.first < right.first; });
}

std::optional<Vec2> NodeIndex::Find(std::int32_t id) const {
    const auto found =
        std::lower_bound(_byId.begin(), _byId.end(), id,
                         [](const auto& entry, std::int32_t key) { return entry.first < key; });
    if (found == _byId.end() || found->first != id)
        return std::nullopt;
    return found->second;
}

} // namespace game
