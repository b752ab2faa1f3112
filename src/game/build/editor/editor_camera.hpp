// The editor's assembly camera: its start pose, the clamp to the course strip, one-finger pan, zoom, the
// level overview and the test run's follow.
#pragma once

#include "game/domain/rect.hpp"
#include "game/domain/s0_prototype_config.hpp"
#include "game/domain/vec2.hpp"
#include "game/flow/s2_level_definition.hpp"
#include "game/input/pointer_sample.hpp"
#include "host/render/camera.hpp"
#include "host/scene/ref.hpp"

#include <optional>

namespace host {
class Camera;
}

namespace game {

class EditorCamera {
public:
    static constexpr float MinOrthographicSize = 3.2f;
    static constexpr float MaxOrthographicSize = 18.0f;
    static constexpr float AssemblyOrthographicSize = 5.5f;
    // The strip of course the camera may show: from this left edge to CourseRightLimit().
    static constexpr float CourseLeftLimit = -4.5f;
    static constexpr float CameraDepth = -10.0f;
    static constexpr float FingerLiftPixels = 30.0f;
    /// The widest screen the editor is laid out for (32:9); a wider window shows more than `Reach`.
    static constexpr float WidestAspect = 32.0f / 9.0f;

    /// Everything the camera can show on `level` at any zoom and pan it allows, on screens up to
    /// `widestAspect`, with the assembly view placed beside `buildBounds` (the level's own build area).
    /// Levels without a course (id 0 or less) are not clamped: their reach is the build area itself.
    static Rect Reach(const S2LevelDefinition& level, const S0PrototypeConfig& config,
                      const Rect& buildBounds, float widestAspect = WidestAspect);
    static float CourseRightLimit(const S2LevelDefinition& level, const S0PrototypeConfig& config);

    /// The scene's main camera (may be null: every operation then does nothing) and the level it shows;
    /// both must outlive this part.
    void Attach(host::Camera* camera, const S2LevelDefinition& level, const S0PrototypeConfig& config);
    host::Camera* Get() const { return _camera.Get(); }

    /// The assembly pose beside the build area; leaves the overview.
    void ResetEditorCamera(const Rect& buildBounds);
    void ClampEditorCamera();
    /// The course strip's right edge: past the level's success line, and never short of 12 m.
    float CourseRightLimit() const;
    void HandlePan(const PointerSample& pointer);
    void ZoomBy(float sizeChange);
    /// Frames the whole course for a screen of this width over height.
    void FitLevelOverview(float aspect);
    bool InOverview() const { return _levelOverview; }
    void SetOverview(bool overview) { _levelOverview = overview; }
    /// Metres a dragged part sits above the finger at the current zoom.
    float FingerLift(float screenHeight) const;
    /// Moves the view after the test car (ahead of it, never past the success line).
    void FollowSimulationCamera(float vehicleX, float dt);

private:
    host::Ref<host::Camera> _camera;
    const S2LevelDefinition* _level = nullptr;
    const S0PrototypeConfig* _config = nullptr;
    Vec2 _panLastScreen;
    /// Where the assembly view looks, fixed at the first reset: the build bounds grow later, the view
    /// "装配视角" returns to does not.
    std::optional<float> _assemblyCameraX;
    bool _levelOverview = false;
};

} // namespace game
