// The build editor scene stepped by the game's frame stepper, with scripted mouse, touch and wheel input
// through the real gesture router, an in-memory progress store, and lookups of the scene's named objects.
#pragma once

#include "fixtures/loop_services.hpp"
#include "game/build/blueprint_operations.hpp"
#include "game/build/blueprint_view.hpp"
#include "game/build/editor/s1_build_editor_controller.hpp"
#include "game/flow/s2_progress.hpp"
#include "game/flow/s2_session.hpp"
#include "game/input/gesture_router.hpp"
#include "host/input/input_script.hpp"
#include "host/log/log.hpp"
#include "host/platform/null_platform.hpp"
#include "host/prefs/preference_store.hpp"
#include "host/render/camera.hpp"
#include "host/render/line_renderer.hpp"
#include "host/render/sprite_renderer.hpp"
#include "host/resources/resources.hpp"
#include "host/runtime/frame_stepper.hpp"

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace game {

namespace test {

/// An object of the editor's scene, found by the name the editor gives it; null when there is none.
inline host::GameObject* Named(const S1BuildEditorController& editor, std::string_view name) {
    return editor.GetScene().Find(name);
}
/// A component of such an object.
template <class T> T* NamedComponent(const S1BuildEditorController& editor, std::string_view name) {
    host::GameObject* object = Named(editor, name);
    return object != nullptr ? object->GetComponent<T>() : nullptr;
}

/// The editor scene stepped by the game's own frame stepper, by default on a platform with no screen
/// (1280 x 720); frames are not drawn unless captured.
class EditorSceneLoop {
public:
    /// A scene on `levelId` (set in the session) with no backdrop picture unless `resourceFolders` hold
    /// one. The progress store is `store` when given, else a fresh in-memory one; the loop's game alone
    /// reads it.
    explicit EditorSceneLoop(std::int32_t levelId = 1, host::PreferenceStore* store = nullptr,
                             std::vector<std::filesystem::path> resourceFolders = {},
                             std::unique_ptr<host::Platform> platform = nullptr)
        : _services(std::move(resourceFolders), store),
          _platform(platform ? std::move(platform) : std::make_unique<host::NullPlatform>()),
          _levelId(levelId) {}
    ~EditorSceneLoop() { _stepper.reset(); }

    /// The progress this loop's game reads and writes.
    S2Progress Progress() { return S2Progress(&_services.Store()); }

    host::Scene& GetScene() { return *_stepper->CurrentScene(); }
    host::FrameStepper& Stepper() { return *_stepper; }
    host::PreferenceStore& Store() { return _services.Store(); }

    /// Builds the camera and the controller object as the game's scene does, and runs the first frame.
    S1BuildEditorController& Start(const S0PrototypeConfig& config = {}, const BuildRules& rules = {}) {
        _services.loader.Register(
            S1BuildEditorController::SceneName, [this, config, rules](host::Scene& scene) {
                host::GameObject& cameraObject = scene.CreateObject("Main Camera");
                cameraObject.SetLocalPosition({0.0f, 0.0f, -10.0f});
                cameraObject.AddComponent<host::Camera>().SetMain(true);
                _controller = &scene.CreateObject("S1 Build Editor").AddComponent<S1BuildEditorController>();
                _controller->EditorConfigure(config, rules);
            });
        _stepper.emplace(*_platform, _services.loader, _services.log, _services.resources,
                         &_services.Store());
        _stepper->SetInputScript(&_services.script);
        S2Session(&_stepper->Session()).SetSelectedLevelId(_levelId);
        _stepper->Start(S1BuildEditorController::SceneName);
        RunFrame();
        return *_controller;
    }
    S1BuildEditorController& Controller() { return *_controller; }
    host::Camera& Camera() { return *host::Camera::Main(GetScene()); }

    /// One frame with these input events.
    void RunFrame(std::vector<host::InputEvent> events = {}) {
        _services.Queue(_stepper->FrameIndex(), events);
        _stepper->Step(host::FrameDrawing::Skip);
    }
    /// One drawn frame read back into `image` (empty on a platform that cannot read back).
    void CaptureFrame(host::Image& image, std::vector<host::InputEvent> events = {}) {
        _services.Queue(_stepper->FrameIndex(), events);
        _stepper->Step(host::FrameDrawing::Draw, &image);
    }
    void RunFrames(int count) {
        for (int i = 0; i < count; ++i)
            RunFrame();
    }

    /// The screen pixel (origin bottom left) over a world point, through the camera as it is now.
    Vec2 ScreenOf(Vec2 world) { return Camera().WorldToScreen(world); }

    // Mouse gestures in screen pixels; each call is one frame.
    void MouseDown(Vec2 screen) {
        RunFrame({host::InputEvent::Mouse(host::InputEvent::Kind::MouseDown, screen)});
    }
    void MouseMove(Vec2 screen) {
        RunFrame({host::InputEvent::Mouse(host::InputEvent::Kind::MouseMove, screen)});
    }
    void MouseUp(Vec2 screen) {
        RunFrame({host::InputEvent::Mouse(host::InputEvent::Kind::MouseUp, screen)});
    }
    /// Down at `from`, `moves` frames along the line, up at `to`.
    void MouseDrag(Vec2 from, Vec2 to, int moves = 6) {
        MouseDown(from);
        for (int i = 1; i <= moves; ++i)
            MouseMove(from + (to - from) * (static_cast<float>(i) / static_cast<float>(moves)));
        MouseUp(to);
    }
    /// The same in world metres, mapped through the camera at the press.
    void DragWorld(Vec2 from, Vec2 to, int moves = 6) { MouseDrag(ScreenOf(from), ScreenOf(to), moves); }
    void TapWorld(Vec2 at) {
        MouseDown(ScreenOf(at));
        MouseUp(ScreenOf(at));
    }
    void Wheel(float notches) { RunFrame({host::InputEvent::WheelBy(notches)}); }

private:
    fixtures::LoopServices _services;
    std::unique_ptr<host::Platform> _platform;
    std::int32_t _levelId = 1;
    std::optional<host::FrameStepper> _stepper;
    S1BuildEditorController* _controller = nullptr;
};

} // namespace test
} // namespace game
