// The editor's assembly camera: its start pose, the clamp to the course, one-finger pan and zoom.
#include "game/build/editor/s1_build_editor_controller.hpp"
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

} // namespace

void S1BuildEditorController::ResetEditorCamera() {
    host::Camera* camera = _camera.Get();
    if (camera == nullptr)
        return;
    // The build area sits left of centre, leaving the right-hand side to the drawer.
    if (!_assemblyCameraX)
        _assemblyCameraX = rules.buildBounds.x + rules.buildBounds.width * 0.5f + RightOfBuildArea;
    camera->Object().SetPosition({*_assemblyCameraX, AssemblyHeight, CameraDepth});
    camera->SetOrthographicSize(AssemblyOrthographicSize);
    _levelOverview = false;
    _drawerExpanded = true;
}

float S1BuildEditorController::CourseRightLimit() const {
    return std::max(S0ScenarioFactory::SuccessX(_level.scenario, config, _level.goalX) + PastSuccessLine,
                    RightLimitAtLeast);
}

void S1BuildEditorController::ClampEditorCamera() {
    host::Camera* camera = _camera.Get();
    if (camera == nullptr || _level.id <= 0)
        return;
    const float right = CourseRightLimit();
    const float half = camera->OrthographicSize() * std::max(camera->Aspect(), 1.0f);
    const host::Vec3 position = camera->Object().Position();
    float x = position.x;
    // A view wider than the whole strip from the left limit to the right one stays on the strip's middle.
    // The assembly view itself always lies within reach, so the first zoom or pan does not jump off it.
    const float leftmost =
        std::min(half + CourseLeftLimit, _assemblyCameraX.value_or(half + CourseLeftLimit));
    if (half >= (right - CourseLeftLimit) * 0.5f)
        x = (right + CourseLeftLimit) * 0.5f;
    else
        x = std::clamp(x, leftmost, right - half);
    camera->Object().SetPosition({x, std::clamp(position.y, LowestY, HighestY), CameraDepth});
}

void S1BuildEditorController::HandlePan(const PointerSample& pointer) {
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
        // The dressing follows in the same frame, not one frame late.
        RefreshArtBackdrop();
        RefreshAssemblyCurtain();
        break;
    case PointerPhase::Up:
        break;
    }
}

void S1BuildEditorController::ZoomBy(float sizeChange) {
    host::Camera* camera = _camera.Get();
    if (camera == nullptr)
        return;
    camera->SetOrthographicSize(
        std::clamp(camera->OrthographicSize() + sizeChange, MinOrthographicSize, MaxOrthographicSize));
    ClampEditorCamera();
    // The dressing follows in the same frame, not one frame late.
    RefreshArtBackdrop();
    RefreshAssemblyCurtain();
}

} // namespace game
