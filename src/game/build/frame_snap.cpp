// Snapping points to a design's frame with the beams' ends looked up once.
#include "game/build/frame_snap.hpp"

#include "game/build/build_geometry.hpp"
#include "game/domain/node_index.hpp"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

/// How far beyond `best` a point must lie from a box (or a node, along one axis) before its exact
/// distance is surely above `best` whatever the float rounding: a millionth of the coordinates is far
/// above it.
float Margin(float best, Vec2 position) {
    return best + 1e-5f * (best + std::max(std::abs(position.x), std::abs(position.y)) + 1.0f);
}

// Grid cells are a little larger than the attachment tolerances, so a point looks at one to four cells.
constexpr float CellSize = 0.25f;
// Only what lies this near the origin goes on the grid; farther out the cells' float arithmetic would be
// too coarse to trust (no design inside the build area comes near it).
constexpr float GridReach = 1.0e4f;
// A beam crossing more cells than this is looked at for every point instead.
constexpr int MaxCellsPerBeam = 256;
// A point whose reach covers more cells than this scans everything.
constexpr std::int64_t MaxCellsPerPoint = 64;

bool OnGrid(Vec2 p) {
    return std::abs(p.x) <= GridReach && std::abs(p.y) <= GridReach; // false for NaN too
}

std::int64_t CellOf(float v) {
    return static_cast<std::int64_t>(std::floor(v / CellSize));
}

// The grid spans the frame's box; a frame spread over more cells than this is scanned whole.
constexpr std::int64_t MaxGridCells = 1 << 18;

} // namespace

FrameSnap::FrameSnap(const EditableBlueprint& blueprint) {
    _nodes.reserve(blueprint.nodes.size());
    for (const EditableNode& node : blueprint.nodes)
        _nodes.push_back(node.position);
    const NodeIndex index(blueprint.nodes);
    for (const EditableBeam& beam : blueprint.beams) {
        const Vec2 a = index.PositionOrOrigin(beam.nodeA);
        const Vec2 b = index.PositionOrOrigin(beam.nodeB);
        _a.push_back(a);
        _b.push_back(b);
        _low.push_back({std::min(a.x, b.x), std::min(a.y, b.y)});
        _high.push_back({std::max(a.x, b.x), std::max(a.y, b.y)});
        Vec2 normal{0.0f, 0.0f};
        const Vec2 ab = b - a;
        if (ab.LengthSquared() >= 1e-6f) {
            const float length = ab.Length();
            normal = Vec2{-ab.y / length, ab.x / length};
        }
        _normal.push_back(normal);
        _offset.push_back(normal.Dot(a));
    }
}

FrameSnap FrameSnap::ForManyPoints(const EditableBlueprint& blueprint) {
    FrameSnap frame(blueprint);
    frame.BuildGrid();
    return frame;
}

void FrameSnap::BuildGrid() {
    // The box of everything that can go on the grid.
    bool any = false;
    Vec2 low{0.0f, 0.0f}, high{0.0f, 0.0f};
    auto cover = [&](Vec2 p) {
        if (!OnGrid(p))
            return;
        low = any ? Vec2{std::min(low.x, p.x), std::min(low.y, p.y)} : p;
        high = any ? Vec2{std::max(high.x, p.x), std::max(high.y, p.y)} : p;
        any = true;
    };
    for (const Vec2& p : _nodes)
        cover(p);
    for (std::size_t i = 0; i < _a.size(); ++i) {
        cover(_a[i]);
        cover(_b[i]);
    }
    // A beam's cells reach a pad beyond its ends: one cell of room on every side.
    _column0 = CellOf(low.x) - 1;
    _row0 = CellOf(low.y) - 1;
    _columns = CellOf(high.x) + 2 - _column0;
    _rows = CellOf(high.y) + 2 - _row0;
    if (!any || _columns * _rows > MaxGridCells)
        return; // a frame spread that wide is scanned whole
    _gridded = true;

    std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs; // (cell, item)
    pairs.reserve(_nodes.size());
    for (std::size_t i = 0; i < _nodes.size(); ++i) {
        const Vec2 p = _nodes[i];
        if (OnGrid(p))
            pairs.emplace_back(CellIndex(CellOf(p.x), CellOf(p.y)), static_cast<std::uint32_t>(i));
        else
            _nodeCells.unlisted.push_back(static_cast<std::uint32_t>(i));
    }
    Fill(_nodeCells, pairs);

    // A beam goes under every cell its segment crosses, found column by column, each column's rows widened
    // by more than the rounding of the segment's points (and of the closest points found on it later).
    pairs.clear();
    for (std::size_t i = 0; i < _a.size(); ++i) {
        const Vec2 a = _a[i], b = _b[i];
        const auto index = static_cast<std::uint32_t>(i);
        if (!OnGrid(a) || !OnGrid(b)) {
            _beamCells.unlisted.push_back(index);
            continue;
        }
        const float size = std::max({std::abs(a.x), std::abs(a.y), std::abs(b.x), std::abs(b.y), CellSize});
        const float pad = 1e-3f * CellSize + 1e-5f * size;
        const float dx = b.x - a.x;
        const bool steep = std::abs(dx) < CellSize; // spans at most a few columns: take its whole height
        const float slope = steep ? 0.0f : (b.y - a.y) / dx;
        const float padY = pad + 1e-5f * size * (1.0f + std::abs(slope));
        const float x0 = _low[i].x, x1 = _high[i].x;
        const std::size_t first = pairs.size();
        bool fits = true;
        for (std::int64_t column = CellOf(x0 - pad); column <= CellOf(x1 + pad) && fits; ++column) {
            float yLow = _low[i].y, yHigh = _high[i].y;
            if (!steep) {
                const float left = std::clamp(static_cast<float>(column) * CellSize - pad, x0, x1);
                const float right = std::clamp(static_cast<float>(column + 1) * CellSize + pad, x0, x1);
                const float yLeft = a.y + (left - a.x) * slope;
                const float yRight = a.y + (right - a.x) * slope;
                yLow = std::max(std::min(yLeft, yRight), _low[i].y);
                yHigh = std::min(std::max(yLeft, yRight), _high[i].y);
            }
            for (std::int64_t row = CellOf(yLow - padY); row <= CellOf(yHigh + padY); ++row) {
                if (pairs.size() - first >= static_cast<std::size_t>(MaxCellsPerBeam)) {
                    fits = false;
                    break;
                }
                pairs.emplace_back(CellIndex(column, row), index);
            }
        }
        if (!fits) {
            pairs.resize(first);
            _beamCells.unlisted.push_back(index);
        }
    }
    Fill(_beamCells, pairs);
}

std::uint32_t FrameSnap::CellIndex(std::int64_t column, std::int64_t row) const {
    const std::int64_t c = std::clamp<std::int64_t>(column - _column0, 0, _columns - 1);
    const std::int64_t r = std::clamp<std::int64_t>(row - _row0, 0, _rows - 1);
    return static_cast<std::uint32_t>(r * _columns + c);
}

void FrameSnap::Fill(Cells& cells, const std::vector<std::pair<std::uint32_t, std::uint32_t>>& pairs) const {
    // A counting sort: stable, so each cell keeps its items in list order.
    cells.start.assign(static_cast<std::size_t>(_columns * _rows) + 1, 0);
    for (const auto& [cell, item] : pairs)
        ++cells.start[cell + 1];
    for (std::size_t k = 1; k < cells.start.size(); ++k)
        cells.start[k] += cells.start[k - 1];
    cells.list.resize(pairs.size());
    std::vector<std::uint32_t> next(cells.start.begin(), cells.start.end() - 1);
    for (const auto& [cell, item] : pairs)
        cells.list[next[cell]++] = item;
}

bool FrameSnap::Candidates(const Cells& cells, Vec2 low, Vec2 high, std::vector<std::uint32_t>& out) const {
    if (!OnGrid(low) || !OnGrid(high))
        return false;
    // Everything on the grid lies inside it, so cells beyond its edges hold nothing.
    const std::int64_t column0 = std::max(CellOf(low.x), _column0);
    const std::int64_t column1 = std::min(CellOf(high.x), _column0 + _columns - 1);
    const std::int64_t row0 = std::max(CellOf(low.y), _row0);
    const std::int64_t row1 = std::min(CellOf(high.y), _row0 + _rows - 1);
    if (std::max<std::int64_t>(column1 - column0 + 1, 0) * std::max<std::int64_t>(row1 - row0 + 1, 0) >
        MaxCellsPerPoint)
        return false;
    out.assign(cells.unlisted.begin(), cells.unlisted.end());
    for (std::int64_t row = row0; row <= row1; ++row)
        for (std::int64_t column = column0; column <= column1; ++column) {
            const std::uint32_t k = CellIndex(column, row);
            out.insert(out.end(), cells.list.begin() + cells.start[k],
                       cells.list.begin() + cells.start[k + 1]);
        }
    // The plain pass's order, so that ties go the same way.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return true;
}

bool FrameSnap::Closer(Vec2 node, Vec2 position, float& best, float& reach, Vec2& snapped) const {
    // A node farther than the best along either axis cannot be nearer; the exact test decides the rest.
    if (std::abs(node.x - position.x) > reach || std::abs(node.y - position.y) > reach)
        return false;
    return Offer(node, position, best, reach, snapped);
}

bool FrameSnap::CloserOnBeam(std::size_t i, Vec2 position, float& best, float& reach, Vec2& snapped) const {
    if (position.x < _low[i].x - reach || position.x > _high[i].x + reach || position.y < _low[i].y - reach ||
        position.y > _high[i].y + reach)
        return false;
    // Nor can a beam whose line passes farther than the best.
    if (std::abs(_normal[i].Dot(position) - _offset[i]) > reach + 1e-5f * (std::abs(_offset[i]) + 1.0f))
        return false;
    return Offer(BuildGeometry::ClosestPoint(position, _a[i], _b[i]), position, best, reach, snapped);
}

bool FrameSnap::Offer(Vec2 point, Vec2 position, float& best, float& reach, Vec2& snapped) {
    const float d = Distance(position, point);
    if (!(d <= best)) // a distance that is not a number never wins
        return false;
    snapped = point;
    best = d;
    reach = Margin(best, position);
    return true;
}

bool FrameSnap::Snap(Vec2 position, float radius, Vec2& snapped) const {
    snapped = position;
    float best = radius;
    float reach = Margin(best, position); // follows best
    // Whatever the grid leaves out lies farther than the radius along an axis, so it could never win:
    // the nodes and beams it gives, taken in list order, pick exactly what the whole pass picks.
    const Vec2 low{position.x - reach, position.y - reach};
    const Vec2 high{position.x + reach, position.y + reach};
    std::vector<std::uint32_t> near;
    if (_gridded && Candidates(_nodeCells, low, high, near))
        for (const std::uint32_t i : near)
            Closer(_nodes[i], position, best, reach, snapped);
    else
        for (const Vec2& node : _nodes)
            Closer(node, position, best, reach, snapped);
    if (_gridded && Candidates(_beamCells, low, high, near))
        for (const std::uint32_t i : near)
            CloserOnBeam(i, position, best, reach, snapped);
    else
        for (std::size_t i = 0; i < _a.size(); ++i)
            CloserOnBeam(i, position, best, reach, snapped);
    return best < radius;
}

} // namespace game
