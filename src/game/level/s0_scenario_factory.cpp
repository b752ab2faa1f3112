// The courses of the scenarios and levels: static boxes with their materials and looks, markers, finish.
#include "game/level/s0_scenario_factory.hpp"

#include "game/domain/text_format.hpp"
#include "game/level/built_in_courses.hpp"
#include "game/vehicle/prototype_sprites.hpp"
#include "game/vehicle/sprite_child.hpp"
#include "host/physics/box_collider_2d.hpp"
#include "host/physics/physics_material_2d.hpp"
#include "host/render/sprite_renderer.hpp"

#include <cstdio>
#include <memory>

namespace game {

namespace {

// Turns a LevelCourse record into scene objects. The course is either looked up by scenario and
// level or handed in directly, and both ways end in one CreateGround, which hangs everything under
// a single root. Solid parts go through AddBox, which gives each a collider and a material, while
// guide posts and spans go through AddMarker as sprite children. Nothing is kept between calls:
// what varies comes from the course, the configuration and the caller's finish and checkpoint
// positions.
constexpr Rgba GoalMarkerColor{0.1f, 0.42f, 0.85f, 0.85f};
constexpr Rgba PitDeathColor{0.85f, 0.18f, 0.12f, 0.35f};

/// A marker sprite under `parent`, upright, placed and scaled in the parent's frame.
host::GameObject& AddMarker(host::GameObject& parent, std::string name, Vec2 position, Vec2 scale,
                            const std::shared_ptr<host::Sprite>& sprite, Rgba color, int order) {
    return AddSpriteChild(parent, std::move(name), position, scale, 0.0f, sprite, color, order);
}

} // namespace

// Flat shares the default branch with values outside the enum, so an unknown scenario still gets a
// finish, successXFlat.
float S0ScenarioFactory::SuccessX(S0Scenario scenario, const S0PrototypeConfig& config) {
    switch (scenario) {
    case S0Scenario::Pit:
        return config.successXPit;
    case S0Scenario::Slope:
        return config.successXSlope;
    default:
        return config.successXFlat;
    }
}

host::GameObject& S0ScenarioFactory::CreateGround(host::Scene& scene, S0Scenario scenario,
                                                  const S0PrototypeConfig& config, float goalX, int levelId,
                                                  std::span<const float> checkpointXs,
                                                  bool showGuideMarkers) {
    // The record can be passed on by reference because For returns one that outlives every scene.
    return CreateGround(scene, scenario, BuiltInCourses::For(scenario, levelId), config, goalX, checkpointXs,
                        showGuideMarkers);
}

host::GameObject& S0ScenarioFactory::CreateGround(host::Scene& scene, S0Scenario scenario,
                                                  const LevelCourse& course, const S0PrototypeConfig& config,
                                                  float goalX, std::span<const float> checkpointXs,
                                                  bool showGuideMarkers) {
    // The name carries the scenario, not the level, so two levels built on Pit both get
    // "Ground_Pit".
    host::GameObject& root = scene.CreateObject("Ground_" + ScenarioName(scenario));
    // Box2D hands out proxy ids as colliders are created, so reordering the pieces can change
    // contact order and with it a run's exact result.
    for (const CoursePiece& piece : course.pieces)
        if (piece.obstacle)
            AddBox(root, piece.name, piece.centre, piece.size, piece.angle, config, ObstacleColor,
                   "ObstacleView");
        else
            AddBox(root, piece.name, piece.centre, piece.size, piece.angle, config);

    // The course only says whether the marker is wanted; its x is the constant SlopeFootX, so the
    // flag suits a slope that starts at 7.15.
    if (showGuideMarkers && course.slopeFootMarker)
        AddSlopeFootMarker(root);
    if (course.pit) {
        if (showGuideMarkers)
            AddPitMarkers(root, course.pit->startX, course.pit->endX);
        // Shows where a fall into the pit ends the run; it has no collider, so it catches nothing.
        host::GameObject& death = scene.CreateObject("PitDeathMarker", &root);
        // A 4 m bar centred at y -2.5 reaches from -4.5 to -0.5, so it stays below road level.
        death.SetLocalPosition({course.pit->centerX, -2.5f, 0.0f});
        AddMarker(death, "View", {0.0f, 0.0f}, {1.0f, 4.0f}, PrototypeSprites::White(), PitDeathColor, 0);
    }

    // The wall's box covers x -4.0 to -3.5 and y -0.5 to 2.5, and it collides like any ground
    // piece.
    AddBox(root, "StartSafetyWall", {-3.75f, 1.0f}, {0.5f, 3.0f}, 0.0f, config);

    // A goalX of zero or less falls back to the configured finish here, so marker and badge stand
    // where a caller of the same overload measures the finish.
    const float goal = SuccessX(scenario, config, goalX);
    if (showGuideMarkers) {
        AddCheckpointMarkers(root, checkpointXs);
        AddGoalMarker(root, goal);
    } else {
        AddGoalBadge(root, goal, course.goalBadgeY);
    }
    return root;
}

host::GameObject& S0ScenarioFactory::AddBox(host::GameObject& parent, const std::string& name, Vec2 position,
                                            Vec2 size, float angle, const S0PrototypeConfig& config) {
    return AddBox(parent, name, position, size, angle, config, GroundColor, "View");
}

host::GameObject& S0ScenarioFactory::AddBox(host::GameObject& parent, const std::string& name, Vec2 position,
                                            Vec2 size, float angle, const S0PrototypeConfig& config,
                                            Rgba viewColor, const std::string& viewName) {
    host::GameObject& piece = parent.GetScene().CreateObject(name, &parent);
    // Boxes are placed in world coordinates and markers in the parent's frame; the two agree only
    // while the root stays unmoved at the origin.
    piece.SetPosition({position.x, position.y, 0.0f});
    piece.SetRotation(angle);

    // Each piece gets its own material so that one can be tuned without touching the others; no rigid
    // body is attached, which keeps the piece static.
    auto material = std::make_shared<host::PhysicsMaterial2D>();
    material->name = "S0_Ground_" + name;
    material->friction = config.wheelFriction;
    material->bounciness = 0.0f;
    auto& collider = piece.AddComponent<host::BoxCollider2D>();
    // The collider takes the unrotated size; the tilt comes from the object's own rotation, so the
    // size must not be adjusted for the angle.
    collider.SetSize({size.x, size.y});
    collider.SetSharedMaterial(std::move(material));

    // The view name doubles as a switch: the flag is true only for the exact text "ObstacleView",
    // which CreateGround passes for obstacles, so both places must change together.
    SciFiVisuals::CreatePlatformVisual(piece, viewName, size, viewColor, viewName == "ObstacleView", -10);
    return piece;
}

void S0ScenarioFactory::AddGoalBadge(host::GameObject& parent, float x, float y) {
    host::GameObject& badge = parent.GetScene().CreateObject("GoalBadge", &parent);
    badge.SetPosition({x, y, 0.0f});
    SciFiVisuals::CreateNeonPylon(badge, "Pylon", {0.0f, 0.0f}, 1.05f, GoalAccentColor, 2);
}

void S0ScenarioFactory::AddGoalMarker(host::GameObject& parent, float x) {
    AddMarker(parent, "GoalMarker", {x, 1.5f}, {0.12f, 3.0f}, PrototypeSprites::White(), GoalMarkerColor, 0);
}

void S0ScenarioFactory::AddSlopeFootMarker(host::GameObject& parent) {
    host::GameObject& marker = AddMarker(parent, "SlopeFootMarker", {SlopeFootX, 0.82f}, {0.08f, 1.64f},
                                         PrototypeSprites::White(), SlopeFootColor, 2);
    // The cap lives in the post's scaled frame: 4.0 × 0.08 makes it 0.32 wide, and 0.82 + 0.48 ×
    // 1.64 puts its centre near y 1.61, just under the post's top.
    AddMarker(marker, "Cap", {0.0f, 0.48f}, {4.0f, 0.06f}, PrototypeSprites::White(), SlopeFootColor, 2);
}

void S0ScenarioFactory::AddPitMarkers(host::GameObject& parent, float pitStart, float pitEnd) {
    AddPitEdgeMarker(parent, "PitLeftEdge", pitStart);
    AddPitEdgeMarker(parent, "PitRightEdge", pitEnd);
    // The bar's scale is the pit's width, so edges at 10 and 12 give a centre of 11 and a width of
    // 2. pitEnd must lie beyond pitStart, or the width is zero or negative.
    host::GameObject& span =
        AddMarker(parent, "PitSpanMarker", {(pitStart + pitEnd) * 0.5f, 1.55f}, {pitEnd - pitStart, 0.06f},
                  PrototypeSprites::White(), PitSpanColor, 2);
    AddPitSpanDot(span, -0.5f);
    AddPitSpanDot(span, 0.5f);
}

// Numbers follow the order of the span, starting at 1, and nothing is sorted here; an empty span
// adds no markers.
void S0ScenarioFactory::AddCheckpointMarkers(host::GameObject& parent, std::span<const float> checkpointXs) {
    int number = 1;
    for (float x : checkpointXs)
        AddMarker(parent, Format("Checkpoint_{0:00}", {number++}), {x, 1.15f}, {0.045f, 2.3f},
                  PrototypeSprites::White(), CheckpointColor, 1);
}

host::GameObject& S0ScenarioFactory::AddPitEdgeMarker(host::GameObject& parent, const std::string& name,
                                                      float x) {
    host::GameObject& marker =
        AddMarker(parent, name, {x, 0.82f}, {0.08f, 1.64f}, PrototypeSprites::White(), SlopeFootColor, 2);
    AddMarker(marker, "Cap", {0.0f, 0.48f}, {3.0f, 0.06f}, PrototypeSprites::White(), SlopeFootColor, 2);
    return marker;
}

void S0ScenarioFactory::AddPitSpanDot(host::GameObject& parent, float localX) {
    // Local to the span's scaled frame: x -0.5 and 0.5 are its two ends.
    AddMarker(parent, "Dot", {localX, 0.0f}, {0.18f, 0.18f}, PrototypeSprites::Circle(), PitSpanColor, 3);
}

} // namespace game
