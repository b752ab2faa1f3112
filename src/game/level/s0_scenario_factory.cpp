// The courses of the scenarios and levels: static boxes with their materials and looks, markers, finish.
#include "game/level/s0_scenario_factory.hpp"

#include "game/domain/text_format.hpp"
#include "game/vehicle/prototype_sprites.hpp"
#include "host/physics/box_collider_2d.hpp"
#include "host/physics/physics_material_2d.hpp"
#include "host/render/sprite_renderer.hpp"

#include <cstdio>
#include <memory>

namespace game {

namespace {

struct Piece {
    const char* name;
    bool obstacle;
    Vec2 centre;
    Vec2 size;
    float angle;
};

constexpr Piece Level1Pieces[] = {
    {"Flat", false, {18.0f, -0.5f}, {46.0f, 1.0f}, 0.0f},
    {"L1_JumpUp", true, {6.7f, 0.15f}, {2.1f, 0.28f}, 10.0f},
    {"L1_JumpDown", true, {8.55f, 0.15f}, {2.1f, 0.28f}, -10.0f},
    {"L1_RippleUp", true, {15.8f, 0.09f}, {1.65f, 0.2f}, 6.0f},
    {"L1_RippleDown", true, {17.25f, 0.09f}, {1.65f, 0.2f}, -6.0f},
};

// Level 4 has no continuous ground: the gaps between its decks are holes.
constexpr Piece Level4Pieces[] = {
    {"L4_StartDeck", false, {1.0f, -0.5f}, {10.0f, 1.0f}, 0.0f},
    {"L4_RampUpA", true, {7.2f, 0.35f}, {3.2f, 0.3f}, 15.0f},
    {"L4_DeckA", true, {11.25f, 0.4f}, {5.2f, 0.8f}, 0.0f},
    {"L4_RampDownA", true, {15.3f, 0.4f}, {3.2f, 0.3f}, -15.0f},
    {"L4_LandingA", true, {19.0f, 0.075f}, {4.5f, 0.15f}, 0.0f},
    {"L4_RampUpB", true, {22.7f, 0.42f}, {3.2f, 0.3f}, 15.0f},
    {"L4_DeckB", true, {27.2f, 0.5f}, {5.8f, 1.0f}, 0.0f},
    {"L4_RampDownB", true, {31.8f, 0.45f}, {3.2f, 0.3f}, -15.0f},
    {"L4_LandingB", true, {36.0f, 0.1f}, {4.8f, 0.2f}, 0.0f},
    {"L4_RampUpC", true, {40.0f, 0.47f}, {2.8f, 0.26f}, 12.0f},
    {"L4_FinishDeck", true, {43.5f, 0.45f}, {7.5f, 0.9f}, 0.0f},
    {"L4_GoalPlatform", true, {49.5f, 0.45f}, {8.5f, 0.9f}, 0.0f},
};

constexpr Piece PlainFlatPieces[] = {
    {"Flat", false, {7.0f, -0.5f}, {24.0f, 1.0f}, 0.0f},
};

constexpr Piece SlopePieces[] = {
    {"Approach", false, {2.0f, -0.5f}, {12.0f, 1.0f}, 0.0f},
    {"Slope15", false, {9.48f, 0.406f}, {5.0f, 0.5f}, 15.0f},
    {"Plateau", false, {15.7f, 0.794f}, {7.5f, 1.0f}, 0.0f},
};

constexpr Piece Level2Pieces[] = {
    {"RecoveryRun", false, {28.5f, 0.794f}, {19.0f, 1.0f}, 0.0f},
    {"L2_ReboundUp", true, {22.25f, 1.4f}, {2.05f, 0.28f}, 8.0f},
    {"L2_ReboundDown", true, {24.05f, 1.4f}, {2.05f, 0.28f}, -8.0f},
    {"L2_FinalRippleUp", true, {29.25f, 1.38f}, {1.6f, 0.2f}, 5.0f},
    {"L2_FinalRippleDown", true, {30.65f, 1.38f}, {1.6f, 0.2f}, -5.0f},
};

constexpr Piece Level3Bumps[] = {
    {"L3_LandingUp", true, {14.45f, 0.13f}, {2.1f, 0.28f}, 7.0f},
    {"L3_LandingDown", true, {16.25f, 0.13f}, {2.1f, 0.28f}, -7.0f},
    {"L3_FinalWaveUp", true, {27.65f, 0.09f}, {1.8f, 0.2f}, 6.0f},
    {"L3_FinalWaveDown", true, {29.25f, 0.09f}, {1.8f, 0.2f}, -6.0f},
};

constexpr Rgba GoalMarkerColor{0.1f, 0.42f, 0.85f, 0.85f};
constexpr Rgba PitDeathColor{0.85f, 0.18f, 0.12f, 0.35f};

/// A marker sprite under `parent`, placed and scaled in the parent's frame.
host::GameObject& AddMarker(host::GameObject& parent, std::string name, Vec2 position, Vec2 scale,
                            const std::shared_ptr<host::Sprite>& sprite, Rgba color, int order) {
    host::GameObject& marker = parent.GetScene().CreateObject(std::move(name), &parent);
    marker.SetLocalPosition({position.x, position.y, 0.0f});
    marker.SetLocalScale({scale.x, scale.y});
    auto& renderer = marker.AddComponent<host::SpriteRenderer>();
    renderer.SetSprite(sprite);
    renderer.SetColor(color);
    renderer.SetSortingOrder(order);
    return marker;
}

} // namespace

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

float S0ScenarioFactory::SuccessX(S0Scenario scenario, const S0PrototypeConfig& config, float goalX) {
    return goalX > 0.0f ? goalX : SuccessX(scenario, config);
}

host::GameObject& S0ScenarioFactory::CreateGround(host::Scene& scene, S0Scenario scenario,
                                                  const S0PrototypeConfig& config, float goalX, int levelId,
                                                  std::span<const float> checkpointXs,
                                                  bool showGuideMarkers) {
    host::GameObject& root = scene.CreateObject("Ground_" + ScenarioName(scenario));
    const auto addPieces = [&](std::span<const Piece> pieces) {
        for (const Piece& piece : pieces)
            if (piece.obstacle)
                AddBox(root, piece.name, piece.centre, piece.size, piece.angle, config, ObstacleColor,
                       "ObstacleView");
            else
                AddBox(root, piece.name, piece.centre, piece.size, piece.angle, config);
    };

    switch (scenario) {
    case S0Scenario::Flat:
        if (levelId == 1)
            addPieces(Level1Pieces);
        else if (levelId == 4)
            addPieces(Level4Pieces);
        else
            addPieces(PlainFlatPieces);
        break;
    case S0Scenario::Slope:
        addPieces(SlopePieces);
        if (levelId == 2)
            addPieces(Level2Pieces);
        if (showGuideMarkers)
            AddSlopeFootMarker(root);
        break;
    case S0Scenario::Pit: {
        const bool level3 = levelId == 3;
        const float s = level3 ? Level3PitStartX : PitStartX;
        const float e = level3 ? Level3PitEndX : PitEndX;
        AddBox(root, "Left", {(s - 4.0f) * 0.5f, -0.5f}, {s + 4.0f, 1.0f}, 0.0f, config);
        if (level3)
            AddBox(root, "Right", {30.0f, -0.5f}, {36.0f, 1.0f}, 0.0f, config);
        else
            AddBox(root, "Right", {12.5f, -0.5f}, {8.0f, 1.0f}, 0.0f, config);
        if (level3)
            addPieces(Level3Bumps);
        if (showGuideMarkers)
            AddPitMarkers(root, s, e);
        // Shows where a fall into the pit ends the run; it has no collider, so it catches nothing.
        host::GameObject& death = scene.CreateObject("PitDeathMarker", &root);
        death.SetLocalPosition({level3 ? Level3PitCenterX : PitCenterX, -2.5f, 0.0f});
        AddMarker(death, "View", {0.0f, 0.0f}, {1.0f, 4.0f}, PrototypeSprites::White(), PitDeathColor, 0);
        break;
    }
    }

    AddBox(root, "StartSafetyWall", {-3.75f, 1.0f}, {0.5f, 3.0f}, 0.0f, config);

    const float goal = SuccessX(scenario, config, goalX);
    if (showGuideMarkers) {
        AddCheckpointMarkers(root, checkpointXs);
        AddGoalMarker(root, goal);
    } else {
        AddGoalBadge(root, goal, scenario, levelId);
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
    piece.SetPosition({position.x, position.y, 0.0f});
    piece.SetRotation(angle);

    // Each piece gets its own material so that one can be tuned without touching the others; no rigid
    // body is attached, which keeps the piece static.
    auto material = std::make_shared<host::PhysicsMaterial2D>();
    material->name = "S0_Ground_" + name;
    material->friction = config.wheelFriction;
    material->bounciness = 0.0f;
    auto& collider = piece.AddComponent<host::BoxCollider2D>();
    collider.SetSize({size.x, size.y});
    collider.SetSharedMaterial(std::move(material));

    SciFiVisuals::CreatePlatformVisual(piece, viewName, size, viewColor, viewName == "ObstacleView", -10);
    return piece;
}

void S0ScenarioFactory::AddGoalBadge(host::GameObject& parent, float x, S0Scenario scenario, int levelId) {
    // The badge stands on the surface at the level's default goal.
    const float y = scenario == S0Scenario::Slope ? 1.31f : (levelId == 4 ? 0.91f : 0.0f);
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
    AddMarker(marker, "Cap", {0.0f, 0.48f}, {4.0f, 0.06f}, PrototypeSprites::White(), SlopeFootColor, 2);
}

void S0ScenarioFactory::AddPitMarkers(host::GameObject& parent, float pitStart, float pitEnd) {
    AddPitEdgeMarker(parent, "PitLeftEdge", pitStart);
    AddPitEdgeMarker(parent, "PitRightEdge", pitEnd);
    host::GameObject& span =
        AddMarker(parent, "PitSpanMarker", {(pitStart + pitEnd) * 0.5f, 1.55f}, {pitEnd - pitStart, 0.06f},
                  PrototypeSprites::White(), PitSpanColor, 2);
    AddPitSpanDot(span, -0.5f);
    AddPitSpanDot(span, 0.5f);
}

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
