// A design's frame made ready for snapping many points to it: every beam's ends looked up once, so each
// point costs one pass over the nodes and beams instead of a node search per beam end; for many points,
// a grid of the frame narrows that pass to what lies near the point.
#pragma once

#include "game/domain/editable_blueprint.hpp"
#include "game/domain/vec2.hpp"

#include <cstdint>
#include <utility>
#include <vector>

namespace game {

/// A snapshot: later changes to the design do not reach it.
class FrameSnap {
public:
    explicit FrameSnap(const EditableBlueprint& blueprint);
    /// The same, with a grid of the frame built once (a sort of every node and beam by cell) so that each
    /// point then looks only at the nodes and beams near it: for snapping a whole design's parts.
    static FrameSnap ForManyPoints(const EditableBlueprint& blueprint);

    /// The nearest frame point within `radius`: nodes first, then the closest point of each beam, in
    /// list order, a later one winning a tie. `snapped` is that point, or `position` when none is
    /// strictly within the radius (the return value).
    bool Snap(Vec2 position, float radius, Vec2& snapped) const;

private:
    /// Items listed by grid cell: the items of cell k are list[start[k]] .. list[start[k + 1]], in
    /// list order.
    struct Cells {
        std::vector<std::uint32_t> start;
        std::vector<std::uint32_t> list;
        std::vector<std::uint32_t> unlisted; // looked at for every point
    };

    void BuildGrid();
    /// Fills `cells` from (cell, item) pairs given in item order.
    void Fill(Cells& cells, const std::vector<std::pair<std::uint32_t, std::uint32_t>>& pairs) const;
    /// The grid cell of a point on it.
    std::uint32_t CellIndex(std::int64_t column, std::int64_t row) const;
    /// Indices of the items listed in the cells over [low, high], with the unlisted ones, in list order;
    /// false when the box covers too many cells to be worth it.
    bool Candidates(const Cells& cells, Vec2 low, Vec2 high, std::vector<std::uint32_t>& out) const;
    bool Closer(Vec2 node, Vec2 position, float& best, float& reach, Vec2& snapped) const;
    bool CloserOnBeam(std::size_t i, Vec2 position, float& best, float& reach, Vec2& snapped) const;
    /// Takes `point` as the snap when it is nearer than the best, narrowing the reach to match.
    static bool Offer(Vec2 point, Vec2 position, float& best, float& reach, Vec2& snapped);

    std::vector<Vec2> _nodes;
    std::vector<Vec2> _a, _b;      // beam ends; a missing node stands at the origin
    std::vector<Vec2> _low, _high; // each beam's box
    std::vector<Vec2> _normal;     // unit normal of its line, or zero for a beam too short for one
    std::vector<float> _offset;    // normal · a
    // The grid over the frame's box: every node under its cell, every beam under each cell its segment
    // crosses; what cannot be placed on it (too far out, not finite, crossing too many cells) is looked
    // at for every point.
    bool _gridded = false;
    std::int64_t _column0 = 0, _row0 = 0, _columns = 0, _rows = 0;
    Cells _nodeCells, _beamCells;
};

} // namespace game
