// The part icons' drawings, stroke by stroke in painting order: later strokes cover earlier ones.
#include "game/build/editor/part_icons.hpp"

#include "game/domain/text_format.hpp"
#include "game/ui/texture_maker.hpp"
#include "game/vehicle/sci_fi_visuals.hpp"

namespace game {

namespace {

// Paints tool icons from fixed coordinates and wraps them as named textures. CreatePartIcon asks
// PaintPartIcon for the canvas and ToolName for the label; PaintPartIcon picks one of three
// painters, and both wheel sizes share one of them. The coordinates are absolute canvas pixels
// centred on x = 48, so they hold only while Size stays 96.
constexpr Rgba Dark{0.025f, 0.035f, 0.06f, 1.0f};
constexpr Rgba Steel{0.38f, 0.45f, 0.54f, 1.0f};

void PaintFrame(PixelCanvas& c) {
    c.PaintLine({16, 27}, {48, 68}, 12, Dark);
    c.PaintLine({48, 68}, {80, 27}, 12, Dark);
    c.PaintLine({16, 27}, {80, 27}, 10, Dark);
    c.PaintLine({18, 31}, {47, 68}, 2.5f, Steel);
    c.PaintLine({49, 68}, {78, 31}, 2.5f, Steel);
    // The joints come after the beams so that their discs hide the line ends meeting at each
    // corner.
    for (const Vec2 corner : {Vec2{16, 27}, Vec2{48, 68}, Vec2{80, 27}}) {
        c.PaintCircle(corner.x, corner.y, 8, Dark);
        c.PaintCircle(corner.x, corner.y, 4, Steel);
        c.PaintCircle(corner.x, corner.y, 1.8f, SciFiVisuals::Cyan);
    }
}

// The rings scale with the radius and run from largest to smallest, since a larger disc painted
// later would hide the smaller ones. A radius of 30 gives a second disc of 22.8 and a hub of 6.6.
void PaintWheel(PixelCanvas& c, float radius) {
    c.PaintCircle(48, 48, radius, Dark);
    c.PaintCircle(48, 48, 0.76f * radius, {0.08f, 0.11f, 0.17f, 1.0f});
    c.PaintCircle(48, 48, 0.22f * radius, Steel);
    c.PaintCircle(48, 48, 0.14f * radius, Dark);
    c.PaintCircle(48, 48, 0.075f * radius, SciFiVisuals::Cyan);
}

void PaintEngine(PixelCanvas& c) {
    c.PaintRect(15, 25, 81, 71, SciFiVisuals::Orange);
    c.PaintRect(21, 31, 75, 65, {0.72f, 0.16f, 0.025f, 1.0f});
    // The strip crosses the inner panel's edge at 65 but stays inside the body, which ends at 71.
    c.PaintRect(24, 64, 72, 69, {1.0f, 0.62f, 0.18f, 1.0f});
    c.PaintCircle(66, 55, 4, SciFiVisuals::Cyan);
    c.PaintCircle(27, 38, 3, Dark);
    c.PaintCircle(69, 38, 3, Dark);
}

} // namespace

std::string PartIcons::ToolName(BuildTool tool) {
    switch (tool) {
    case BuildTool::Frame:
        return "Frame";
    case BuildTool::SmallWheel:
        return "SmallWheel";
    case BuildTool::LargeWheel:
        return "LargeWheel";
    case BuildTool::Engine:
        return "Engine";
    case BuildTool::Move:
        return "Move";
    case BuildTool::Delete:
        return "Delete";
    case BuildTool::View:
        return "View";
    }
    // A value outside the enumeration is named by its number.
    return std::to_string(static_cast<std::int32_t>(tool));
}

PixelCanvas PartIcons::PaintPartIcon(BuildTool tool) {
    PixelCanvas canvas = PixelCanvas::Square(Size);
    switch (tool) {
    case BuildTool::Frame:
        PaintFrame(canvas);
        break;
    case BuildTool::SmallWheel:
        PaintWheel(canvas, 30);
        break;
    // Radius 38 around 48 spans 10 to 86, which leaves a margin inside the 96 pixels.
    case BuildTool::LargeWheel:
        PaintWheel(canvas, 38);
        break;
    default:
        PaintEngine(canvas);
        break;
    }
    return canvas;
}

std::shared_ptr<host::Texture2D> PartIcons::CreatePartIcon(BuildTool tool) {
    return TextureMaker::FromCanvas(PaintPartIcon(tool), Format("PartIcon_{0}", {ToolName(tool)}));
}

} // namespace game
