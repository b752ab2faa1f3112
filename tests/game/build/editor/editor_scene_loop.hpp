// The build editor scene stepped by the game's frame stepper, with scripted mouse, touch and wheel input
// through the real gesture router, an in-memory progress store, and a probe onto the editor's parts.
#pragma once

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

/// What the tests read and set, through the editor's parts and the scene's named objects, the way the HUD,
/// the drawer and the player would.
struct S1BuildEditorControllerProbe {
    using C = S1BuildEditorController;
    static const std::string& Message(const C& c) { return c.Session().Message(); }
    static BuildTool Tool(const C& c) { return c.Panels().tool; }
    static void SetTool(C& c, BuildTool tool) { c.Panels().tool = tool; }
    static const BuildRules& Rules(const C& c) { return c.Session().Rules(); }
    static BuildRules& MutableRules(C& c) { return c.Session().Rules(); }
    static const S0PrototypeConfig& Config(const C& c) { return c.Session().Config(); }
    static BlueprintHistory& History(C& c) { return c.Session().History(); }
    static const std::vector<Vec2>& DrawWorld(const C& c) { return c.Frame().Points(); }
    static float DrawLength(const C& c) { return c.Frame().Length(); }
    static float DrawAngle(const C& c) { return c.Frame().Angle(); }
    static Vec2 DrawLabelWorld(const C& c) { return c.Frame().LabelWorld(); }
    static bool SmartFrameAssist(const C& c) { return c.Frame().SmartAssist(); }
    static void SetSmartFrameAssist(C& c, bool on) { c.Frame().SetSmartAssist(on); }
    static bool& DrawerExpanded(C& c) { return c.Panels().drawerExpanded; }
    static bool LevelOverview(C& c) { return c.Camera().InOverview(); }
    static void SetLevelOverview(C& c, bool overview) { c.Camera().SetOverview(overview); }
    static bool& ShowExampleGuide(C& c) { return c.Panels().showExampleGuide; }
    static bool AwaitingInheritanceChoice(const C& c) { return c.Session().AwaitingInheritanceChoice(); }
    static float& RewardToastTime(C& c) { return c.Rewards().toastTime; }
    static bool PartDragging(const C& c) { return c.Parts().Dragging(); }
    static bool SnapValid(const C& c) { return c.Parts().SnapValid(); }
    static const std::string& GhostReason(const C& c) { return c.Parts().GhostReason(); }
    static Vec2 SnapLabelWorld(const C& c) { return c.Parts().SnapLabelWorld(); }
    static const S2LevelDefinition& Level(const C& c) { return c.Level(); }
    // The scene's objects, found by the names the editor gives them.
    static host::GameObject* Named(const C& c, std::string_view name) { return c.GetScene().Find(name); }
    static host::GameObject* Ghost(const C& c) { return Named(c, "Part Ghost"); }
    static host::SpriteRenderer* GhostView(const C& c) {
        host::GameObject* ghost = Ghost(c);
        return ghost != nullptr ? ghost->GetComponent<host::SpriteRenderer>() : nullptr;
    }
    static host::GameObject* SnapPoint(const C& c) { return Named(c, "Snap Point"); }
    static host::LineRenderer* SnapLine(const C& c) {
        host::GameObject* line = Named(c, "Snap Connection");
        return line != nullptr ? line->GetComponent<host::LineRenderer>() : nullptr;
    }
    static host::GameObject* DrawStartMarker(const C& c) { return Named(c, "Draw Start"); }
    static host::GameObject* DrawEndMarker(const C& c) { return Named(c, "Draw End"); }
    static host::GameObject* EditMarker(const C& c) { return Named(c, "Edit Handle"); }
    static host::LineRenderer* Preview(const C& c) {
        host::GameObject* preview = Named(c, "Draw Preview");
        return preview != nullptr ? preview->GetComponent<host::LineRenderer>() : nullptr;
    }
    static host::GameObject* Ground(const C& c) { return c.Dressing().Ground(); }
    static host::GameObject* Curtain(const C& c) { return c.Dressing().Curtain(); }
    static host::GameObject* ExampleGuide(const C& c) { return c.Dressing().ExampleGuide(); }
    static std::vector<host::SpriteRenderer*> GridLines(const C& c) { return c.Dressing().GridLines(); }
    static BlueprintView* View(const C& c) { return c.View(); }
    static host::Camera* Camera(C& c) { return c.Camera().Get(); }
    // The test run, the milestones and the toast.
    static const std::string& ToastText(C& c) { return c.Rewards().toastText; }
    static float ToastTime(C& c) { return c.Rewards().toastTime; }
    static std::int32_t ConstructionRewardPoints(const C& c) { return c.Milestones().RewardPoints(); }
    static const std::set<std::string>& Milestones(const C& c) { return c.Milestones().Reached(); }
    static float SlopeFootStuckTime(const C& c) { return c.Run().SlopeFootStuckTime(); }
    // What the HUD and the drawer show and set.
    static bool& ShowBuildOnboarding(C& c) { return c.Panels().showBuildOnboarding; }
    static void SetDrawWorld(C& c, std::vector<Vec2> points) { c.Frame().SetPoints(std::move(points)); }
    static void ShowToast(C& c, std::string text, float seconds) { c.Rewards().ShowToast(text, seconds); }
    static void FinishRun(C& c, bool success, std::string_view result) {
        c.FinishSimulation(success, result);
    }
    static const EditorStyles& Styles(const C& c) { return c.Styles(); }
};

namespace test {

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
        : _resources(std::move(resourceFolders)),
          _platform(platform ? std::move(platform) : std::make_unique<host::NullPlatform>()) {
        if (store == nullptr) {
            _ownStore.emplace(host::PreferenceStore::OpenInMemory());
            store = &*_ownStore;
        }
        _store = store;
        _levelId = levelId;
    }
    ~EditorSceneLoop() { _stepper.reset(); }

    /// The progress this loop's game reads and writes.
    S2Progress Progress() const { return S2Progress(_store); }

    host::Scene& GetScene() { return *_stepper->CurrentScene(); }
    host::FrameStepper& Stepper() { return *_stepper; }
    host::PreferenceStore& Store() { return *_store; }

    /// Builds the camera and the controller object as the game's scene does, and runs the first frame.
    S1BuildEditorController& Start(const S0PrototypeConfig& config = {}, const BuildRules& rules = {}) {
        _loader.Register(S1BuildEditorController::SceneName, [this, config, rules](host::Scene& scene) {
            host::GameObject& cameraObject = scene.CreateObject("Main Camera");
            cameraObject.SetLocalPosition({0.0f, 0.0f, -10.0f});
            cameraObject.AddComponent<host::Camera>().SetMain(true);
            _controller = &scene.CreateObject("S1 Build Editor").AddComponent<S1BuildEditorController>();
            _controller->EditorConfigure(config, rules);
        });
        _stepper.emplace(*_platform, _loader, _log, _resources, _store);
        _stepper->SetInputScript(&_script);
        S2Session(&_stepper->Session()).SetSelectedLevelId(_levelId);
        _stepper->Start(S1BuildEditorController::SceneName);
        RunFrame();
        return *_controller;
    }
    S1BuildEditorController& Controller() { return *_controller; }
    host::Camera& Camera() { return *host::Camera::Main(GetScene()); }

    /// One frame with these input events.
    void RunFrame(std::vector<host::InputEvent> events = {}) {
        const long frame = _stepper->FrameIndex();
        for (const host::InputEvent& e : events)
            _script.Add(frame, e);
        _stepper->Step(host::FrameDrawing::Skip);
    }
    /// One drawn frame read back into `image` (empty on a platform that cannot read back).
    void CaptureFrame(host::Image& image, std::vector<host::InputEvent> events = {}) {
        const long frame = _stepper->FrameIndex();
        for (const host::InputEvent& e : events)
            _script.Add(frame, e);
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
    std::optional<host::PreferenceStore> _ownStore;
    host::PreferenceStore* _store = nullptr;
    std::int32_t _levelId = 1;
    std::vector<std::string> _logLines;
    host::Log _log = host::Log::Capturing(_logLines);
    host::Resources _resources;
    host::SceneLoader _loader;
    std::unique_ptr<host::Platform> _platform;
    host::InputScript _script;
    std::optional<host::FrameStepper> _stepper;
    S1BuildEditorController* _controller = nullptr;
};

} // namespace test
} // namespace game
