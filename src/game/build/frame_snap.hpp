// A design's frame made ready for snapping many points to it: every beam's ends looked up once, so each
// point costs one pass over the nodes and beams instead of a node search per beam end.
#pragma once

#include "game/domain/editable_blueprint.hpp"
#include "game/domain/vec2.hpp"

#include <vector>

namespace game {

/// A snapshot: later changes to the design do not reach it.
class FrameSnap {
public:
    explicit FrameSnap(const EditableBlueprint& blueprint);

    /// The nearest frame point within `radius`: nodes first, then the closest point of each beam, in
    /// list order, a later one winning a tie. `snapped` is that point, or `position` when none is
    /// strictly within the radius (the return value).
    bool Snap(Vec2 position, float radius, Vec2& snapped) const;

private:
    std::vector<Vec2> _nodes;
    std::vector<Vec2> _a, _b;      // beam ends; a missing node stands at the origin
    std::vector<Vec2> _low, _high; // each beam's box
    std::vector<Vec2> _normal;     // unit normal of its line, or zero for a beam too short for one
    std::vector<float> _offset;    // normal · a
};

} // namespace game
