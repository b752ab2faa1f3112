// Builds the course a vehicle drives on: static ground and obstacle boxes with their looks, the guide
// markers or the goal pylon, and where a course's finish line lies.
#pragma once

#include "game/domain/rgba.hpp"
#include "game/domain/s0_prototype_config.hpp"
#include "game/domain/vec2.hpp"
#include "game/level/level_course.hpp"
#include "game/level/s0_scenario.hpp"
#include "game/vehicle/sci_fi_visuals.hpp"
#include "host/scene/game_object.hpp"
#include "host/scene/scene.hpp"

#include <span>
#include <string>

namespace game {

class S0ScenarioFactory {
public:
    // Landmark x positions along the course, metres.
    static constexpr float SlopeFootX = 7.15f;
    static constexpr float PitStartX = 7.5f;
    static constexpr float PitEndX = 8.5f;
    static constexpr float PitCenterX = 8.0f;
    static constexpr float Level3PitStartX = 10.0f;
    static constexpr float Level3PitEndX = 12.0f;
    static constexpr float Level3PitCenterX = 11.0f;

    static constexpr Rgba GroundColor = SciFiVisuals::PlatformBody;
    static constexpr Rgba ObstacleColor{0.12f, 0.16f, 0.23f, 1.0f};
    static constexpr Rgba SlopeFootColor = SciFiVisuals::Orange;
    static constexpr Rgba PitSpanColor = SciFiVisuals::CyanSoft;
    static constexpr Rgba CheckpointColor{0.1f, 0.72f, 1.0f, 0.58f};
    static constexpr Rgba GoalAccentColor = SciFiVisuals::Cyan;

    /// Builds the built-in course level `levelId` drives on when built on `scenario` (0: the scenario's
    /// plain course); see the overload below.
    static host::GameObject& CreateGround(host::Scene& scene, S0Scenario scenario,
                                          const S0PrototypeConfig& config, float goalX, int levelId,
                                          std::span<const float> checkpointXs, bool showGuideMarkers);

    /// Builds `course` under a new root "Ground_<scenario>" at the world origin, with the start wall
    /// every course has, and returns the root: destroying it removes the whole course. `goalX` <= 0 puts
    /// the finish at the scenario's default. With `showGuideMarkers` the course shows checkpoint, slope,
    /// pit and goal markers; without, a goal pylon only.
    static host::GameObject& CreateGround(host::Scene& scene, S0Scenario scenario, const LevelCourse& course,
                                          const S0PrototypeConfig& config, float goalX,
                                          std::span<const float> checkpointXs, bool showGuideMarkers);

    /// The scenario's default finish x from the configuration.
    static float SuccessX(S0Scenario scenario, const S0PrototypeConfig& config);
    /// `goalX` when it is positive, else the scenario's default. Inline: a run asks for it every frame.
    static float SuccessX(S0Scenario scenario, const S0PrototypeConfig& config, float goalX) {
        return goalX > 0.0f ? goalX : SuccessX(scenario, config);
    }

private:
    static host::GameObject& AddBox(host::GameObject& parent, const std::string& name, Vec2 position,
                                    Vec2 size, float angle, const S0PrototypeConfig& config);
    static host::GameObject& AddBox(host::GameObject& parent, const std::string& name, Vec2 position,
                                    Vec2 size, float angle, const S0PrototypeConfig& config, Rgba viewColor,
                                    const std::string& viewName);
    static void AddGoalBadge(host::GameObject& parent, float x, float y);
    static void AddGoalMarker(host::GameObject& parent, float x);
    static void AddSlopeFootMarker(host::GameObject& parent);
    static void AddPitMarkers(host::GameObject& parent, float pitStart, float pitEnd);
    static void AddCheckpointMarkers(host::GameObject& parent, std::span<const float> checkpointXs);
    static host::GameObject& AddPitEdgeMarker(host::GameObject& parent, const std::string& name, float x);
    static void AddPitSpanDot(host::GameObject& parent, float localX);
};

} // namespace game
