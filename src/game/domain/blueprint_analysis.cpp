// Connectivity as a search over the beams that meet at each node id, so a frame listed in any order is
// walked once; the result is the set that repeated passes over the beam list would grow to. Wheel pairs
// are counted along x, so a design of many wheels compares only neighbours.
#include "game/domain/blueprint_analysis.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace game {

std::set<std::int32_t> BlueprintAnalysis::DisconnectedBeamIds(const EditableBlueprint& blueprint) {
    std::set<std::int32_t> disconnected;
    const std::vector<EditableBeam>& beams = blueprint.beams;
    if (beams.empty())
        return disconnected;

    // Dense numbers for the node ids the beams name.
    std::vector<std::int32_t> ids;
    ids.reserve(beams.size() * 2);
    for (const EditableBeam& beam : beams) {
        ids.push_back(beam.nodeA);
        ids.push_back(beam.nodeB);
    }
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    auto dense = [&ids](std::int32_t id) {
        return static_cast<std::size_t>(std::lower_bound(ids.begin(), ids.end(), id) - ids.begin());
    };

    // The beams at each node, as one flat list with an offset per node.
    std::vector<std::size_t> offset(ids.size() + 1, 0);
    std::vector<std::pair<std::size_t, std::size_t>> ends;
    ends.reserve(beams.size());
    for (const EditableBeam& beam : beams) {
        const auto a = dense(beam.nodeA);
        const auto b = dense(beam.nodeB);
        ends.emplace_back(a, b);
        ++offset[a + 1];
        ++offset[b + 1];
    }
    for (std::size_t i = 1; i < offset.size(); ++i)
        offset[i] += offset[i - 1];
    std::vector<std::size_t> neighbours(offset.back());
    std::vector<std::size_t> fill(offset.begin(), offset.end() - 1);
    for (const auto& [a, b] : ends) {
        neighbours[fill[a]++] = b;
        neighbours[fill[b]++] = a;
    }

    std::vector<bool> connected(ids.size(), false);
    std::vector<std::size_t> pending{ends.front().first, ends.front().second};
    connected[ends.front().first] = true;
    connected[ends.front().second] = true;
    while (!pending.empty()) {
        const std::size_t node = pending.back();
        pending.pop_back();
        for (std::size_t i = offset[node]; i < offset[node + 1]; ++i) {
            if (!connected[neighbours[i]]) {
                connected[neighbours[i]] = true;
                pending.push_back(neighbours[i]);
            }
        }
    }
    for (std::size_t i = 0; i < beams.size(); ++i)
        if (!connected[ends[i].first] || !connected[ends[i].second])
            disconnected.insert(beams[i].id);
    return disconnected;
}

int BlueprintAnalysis::CountWheelInterferences(std::span<const EditableWheel> wheels, float smallRadius,
                                               float largeRadius) {
    auto radius = [&](WheelSize size) { return IsSmall(size) ? smallRadius : largeRadius; };
    auto interfere = [&](const EditableWheel& a, const EditableWheel& b) {
        const float reach = radius(a.size) + radius(b.size) - WheelOverlapAllowance;
        return Distance(a.position, b.position) < reach;
    };
    const float widest = 2.0f * std::max(smallRadius, largeRadius) - WheelOverlapAllowance;
    constexpr std::size_t FewWheels = 32;
    int count = 0;
    if (wheels.size() < FewWheels || !std::isfinite(widest) || !std::isfinite(smallRadius) ||
        !std::isfinite(largeRadius)) {
        for (std::size_t i = 0; i < wheels.size(); ++i)
            for (std::size_t j = i + 1; j < wheels.size(); ++j)
                count += interfere(wheels[i], wheels[j]) ? 1 : 0;
        return count;
    }
    // Many wheels: taken in order along x, a wheel farther along than the widest reach (with room for
    // the rounding of the distance) cannot touch, nor can any after it. A wheel off the finite plane
    // touches nothing, its distance to any other being infinite or not a number.
    std::vector<std::uint32_t> byX;
    byX.reserve(wheels.size());
    for (std::size_t i = 0; i < wheels.size(); ++i)
        if (std::isfinite(wheels[i].position.x) && std::isfinite(wheels[i].position.y))
            byX.push_back(static_cast<std::uint32_t>(i));
    std::sort(byX.begin(), byX.end(),
              [&](std::uint32_t a, std::uint32_t b) { return wheels[a].position.x < wheels[b].position.x; });
    const float window = widest + 1e-5f * (std::abs(widest) + 1.0f);
    for (std::size_t a = 0; a < byX.size(); ++a) {
        const EditableWheel& first = wheels[byX[a]];
        for (std::size_t b = a + 1; b < byX.size(); ++b) {
            const EditableWheel& second = wheels[byX[b]];
            if (second.position.x - first.position.x > window)
                break;
            count += interfere(first, second) ? 1 : 0;
        }
    }
    return count;
}

} // namespace game
