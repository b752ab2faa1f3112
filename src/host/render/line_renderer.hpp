// Draws a polyline as a flat-coloured strip whose width and colour run from its start to its end.
#pragma once

#include "host/math/affine2d.hpp"
#include "host/math/color.hpp"
#include "host/math/vec2.hpp"
#include "host/render/render_device.hpp"
#include "host/render/renderer.hpp"

#include <span>
#include <vector>

namespace host {

/// Points are world positions by default; with UseWorldSpace off they are local to the object and
/// the whole strip, its width included, follows the object's world transform. Width and colour are
/// interpolated by the distance travelled along the line. Corners are mitred (the mitre is limited
/// to MiterLimit half-widths, so hairpins stay bounded). Fewer than two distinct points draw nothing.
class LineRenderer final : public Renderer {
public:
    static constexpr float MiterLimit = 4.0f;

    LineRenderer() : Renderer(Kind::Line) {}

    int PositionCount() const { return static_cast<int>(_points.size()); }
    /// Grows with points at the origin or drops points from the end; negative counts as zero.
    void SetPositionCount(int count);
    /// Out-of-range indices are ignored; z is not used for drawing.
    void SetPosition(int index, Vec3 position);
    /// The origin for an out-of-range index.
    Vec3 GetPosition(int index) const;
    void SetPositions(std::span<const Vec2> points) { _points.assign(points.begin(), points.end()); }
    std::span<const Vec2> Positions() const { return _points; }

    float StartWidth() const { return _startWidth; }
    float EndWidth() const { return _endWidth; }
    /// World units (object units when not in world space); negative counts as zero.
    void SetStartWidth(float width) { _startWidth = width > 0.0f ? width : 0.0f; }
    void SetEndWidth(float width) { _endWidth = width > 0.0f ? width : 0.0f; }
    host::Color StartColor() const { return _startColor; }
    host::Color EndColor() const { return _endColor; }
    void SetStartColor(host::Color color) { _startColor = color; }
    void SetEndColor(host::Color color) { _endColor = color; }
    bool UseWorldSpace() const { return _useWorldSpace; }
    void SetUseWorldSpace(bool on) { _useWorldSpace = on; }

    /// Appends the strip as triangles: two vertices per distinct point, positions put through
    /// `toDevice` (after the object's transform when the points are local). Returns false, adding
    /// nothing, when there is nothing to draw.
    bool AppendStrip(const Affine2D& worldToDevice, std::vector<Vertex2D>& vertices,
                     std::vector<int>& indices) const;

private:
    std::vector<Vec2> _points;
    float _startWidth = 0.1f;
    float _endWidth = 0.1f;
    host::Color _startColor{1.0f, 1.0f, 1.0f, 1.0f};
    host::Color _endColor{1.0f, 1.0f, 1.0f, 1.0f};
    bool _useWorldSpace = true;
};

} // namespace host
