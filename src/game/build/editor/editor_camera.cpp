// The editor's assembly camera: its start pose, the clamp to the course, one-finger pan and zoom.
#include "game/build/editor/editor_camera.hpp"

#include "game/build/editor/test_run_judge.hpp"
#include "game/level/s0_scenario_factory.hpp"
#include "host/render/camera.hpp"
#include "host/scene/game_object.hpp"

#include <algorithm>

namespace game {

namespace {

constexpr float AssemblyHeight = 2.2f;
constexpr float RightOfBuildArea = 2.5f;
constexpr float PastSuccessLine = 4.0f;
constexpr float RightLimitAtLeast = 12.0f;
constexpr float LowestY = 1.2f;
constexpr float HighestY = 5.5f;
constexpr float OverviewHeight = 1.8f;
constexpr float OverviewMargin = 0.8f;
constexpr float OverviewMinSize = 5.5f;

// The build area sits left of centre, leaving the right-hand side to the drawer.
float AssemblyCameraX(const Rect& buildBounds) {
    return buildBounds.x + buildBounds.width * 0.5f + RightOfBuildArea;
}

/// The lowest camera x the clamp allows for a view `half` wide: the strip's left end, or further left
/// where the assembly view sits.
float LeftmostCameraX(float half, float assemblyX) {
    return std::min(half + EditorCamera::CourseLeftLimit, assemblyX);
}

} // namespace

void EditorCamera::Attach(host::Camera* camera, const S2LevelDefinition& level,
                          const S0PrototypeConfig& config) {
    _camera = camera;
    _level = &level;
    _config = &config;
}

Rect EditorCamera::Reach(const S2LevelDefinition& level, const S0PrototypeConfig& config,
                         const Rect& buildBounds, float widestAspect) {
    if (level.id <= 0)
        return buildBounds;
    const float right = CourseRightLimit(level, config);
    const float stripHalf = (right - CourseLeftLimit) * 0.5f;
    const float widestHalf = MaxOrthographicSize * std::max(widestAspect, 1.0f);
    // Views narrower than the strip keep inside it, except that the assembly view may hang past its
    // left end; the view's left edge lies furthest out for the widest such view.
    const float narrowHalf = std::min(widestHalf, stripHalf);
    float left =
        std::min(CourseLeftLimit, LeftmostCameraX(narrowHalf, AssemblyCameraX(buildBounds)) - narrowHalf);
    float xMax = right;
    // Wider views sit on the strip's middle and reach past both ends.
    if (widestHalf >= stripHalf) {
        const float middle = (right + CourseLeftLimit) * 0.5f;
        left = std::min(left, middle - widestHalf);
        xMax = std::max(xMax, middle + widestHalf);
    }
    const float bottom = LowestY - MaxOrthographicSize;
    const float top = HighestY + MaxOrthographicSize;
    const float x0 = std::min(left, buildBounds.x);
    const float y0 = std::min(bottom, buildBounds.y);
    const float x1 = std::max(xMax, buildBounds.XMax());
    const float y1 = std::max(top, buildBounds.YMax());
    return {x0, y0, x1 - x0, y1 - y0};
}

void EditorCamera::ResetEditorCamera(const Rect& buildBounds) {
    host::Camera* camera = _camera.Get();
    if (camera == nullptr)
        return;
    if (!_assemblyCameraX)
        _assemblyCameraX = AssemblyCameraX(buildBounds);
    camera->Object().SetPosition({*_assemblyCameraX, AssemblyHeight, CameraDepth});
    camera->SetOrthographicSize(AssemblyOrthographicSize);
    _levelOverview = false;
}

float EditorCamera::CourseRightLimit(const S2LevelDefinition& level, const S0PrototypeConfig& config) {
    return std::max(S0ScenarioFactory::SuccessX(level.scenario, config, level.goalX) + PastSuccessLine,
                    RightLimitAtLeast);
}

float EditorCamera::CourseRightLimit() const {
    return CourseRightLimit(*_level, *_config);
}

void EditorCamera::ClampEditorCamera() {
    host::Camera* camera = _camera.Get();
    if (camera == nullptr || _level->id <= 0)
        return;
    const float right = CourseRightLimit();
    const float half = camera->OrthographicSize() * std::max(camera->Aspect(), 1.0f);
    const host::Vec3 position = camera->Object().Position();
    float x = position.x;
    // A view wider than the whole strip from the left limit to the right one stays on the strip's middle.
    // The assembly view itself always lies within reach, so the first zoom or pan does not jump off it.
    const float leftmost = LeftmostCameraX(half, _assemblyCameraX.value_or(half + CourseLeftLimit));
    if (half >= (right - CourseLeftLimit) * 0.5f)
        x = (right + CourseLeftLimit) * 0.5f;
    else
        x = std::clamp(x, leftmost, right - half);
    camera->Object().SetPosition({x, std::clamp(position.y, LowestY, HighestY), CameraDepth});
}

void EditorCamera::HandlePan(const PointerSample& pointer) {
    switch (pointer.Phase()) {
    case PointerPhase::Down:
        _panLastScreen = pointer.ScreenPosition();
        break;
    case PointerPhase::Move:
        if (host::Camera* camera = _camera.Get()) {
            // The world point under the finger stays under it.
            const Vec2 a = camera->ScreenToWorld(_panLastScreen);
            const Vec2 b = camera->ScreenToWorld(pointer.ScreenPosition());
            const host::Vec3 position = camera->Object().Position();
            camera->Object().SetPosition({position.x + a.x - b.x, position.y + a.y - b.y, position.z});
        }
        _panLastScreen = pointer.ScreenPosition();
        ClampEditorCamera();
        break;
    case PointerPhase::Up:
        break;
    }
}

void EditorCamera::ZoomBy(float sizeChange) {
    host::Camera* camera = _camera.Get();
    if (camera == nullptr)
        return;
    camera->SetOrthographicSize(
        std::clamp(camera->OrthographicSize() + sizeChange, MinOrthographicSize, MaxOrthographicSize));
    ClampEditorCamera();
}

void EditorCamera::FitLevelOverview(float aspect) {
    host::Camera* camera = _camera.Get();
    if (camera == nullptr)
        return;
    const float right = CourseRightLimit();
    camera->Object().SetPosition({(right + CourseLeftLimit) * 0.5f, OverviewHeight, CameraDepth});
    const float size = (right - CourseLeftLimit) / (std::max(aspect, 1.0f) * 2.0f) + OverviewMargin;
    camera->SetOrthographicSize(std::clamp(size, OverviewMinSize, MaxOrthographicSize));
    _levelOverview = true;
    ClampEditorCamera();
}

float EditorCamera::FingerLift(float screenHeight) const {
    const host::Camera* camera = _camera.Get();
    if (camera == nullptr)
        return 0.0f;
    return 2.0f * camera->OrthographicSize() * FingerLiftPixels / std::max(screenHeight, 1.0f);
}

void EditorCamera::FollowSimulationCamera(float vehicleX, float dt) {
    host::Camera* camera = _camera.Get();
    if (camera == nullptr)
        return;
    const float successX = S0ScenarioFactory::SuccessX(_level->scenario, *_config, _level->goalX);
    host::Vec3 position = camera->Object().Position();
    position.x = TestRunJudge::FollowCameraX(position.x, vehicleX, successX, dt);
    camera->Object().SetPosition(position);
}

} // namespace game
