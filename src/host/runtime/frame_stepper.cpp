// The frame sequence every way of running the game shares.
#include "host/runtime/frame_stepper.hpp"

#include "host/runtime/stop_request.hpp"

#include <cassert>

namespace host {

FrameStepper::FrameStepper(Platform& platform, SceneLoader& scenes, Log& log, Resources& resources,
                           PreferenceStore* prefs)
    : _platform(platform), _scenes(scenes), _log(log), _resources(resources), _prefs(prefs),
      _clipboard(platform.SystemClipboard() != nullptr ? platform.SystemClipboard() : &_memoryClipboard),
      _frameLayer(platform.Device()), _gui(_frameLayer, _input, _screen), _world(platform.Device()),
      _audio(platform.IsHeadless() ? AudioOut::Mode::Off : AudioOut::Mode::Device) {
    if (_prefs == nullptr) {
        _ownPrefs.emplace(PreferenceStore::OpenInMemory());
        _prefs = &*_ownPrefs;
    }
    const SizeInt size = platform.DrawableSize();
    _screen.SetSize(size.width, size.height);
}

FrameStepper::~FrameStepper() {
    // The scene's components may still reach the services during their teardown.
    _scene.reset();
}

HostServices FrameStepper::Services() {
    HostServices s;
    s.time = &_time;
    s.input = &_input;
    s.screen = &_screen;
    s.log = &_log;
    s.loader = &_scenes;
    s.resources = &_resources;
    s.gui = &_gui;
    s.prefs = _prefs;
    s.audio = &_audio;
    s.session = &_session;
    s.clipboard = _clipboard;
    // Components rely on every service being there in a running scene; they do not check.
    assert(s.time && s.input && s.screen && s.log && s.loader && s.resources && s.gui && s.prefs && s.audio &&
           s.session && s.clipboard);
    return s;
}

bool FrameStepper::Start(const std::string& sceneName) {
    if (!_scenes.Has(sceneName))
        return false;
    SwitchTo(sceneName);
    return true;
}

void FrameStepper::SwitchTo(const std::string& name) {
    // The old scene goes first so that nothing of it sees the new one.
    _scene.reset();
    // A scene change is a moment the player expects a pause: changes still unsaved (another game held the
    // store) get another try, and the store tidies its log.
    if (_prefs->HasUnsavedChanges())
        _prefs->Save();
    _prefs->Checkpoint();
    _input.SetTouchTracking(false);
    _scene = std::make_unique<Scene>(name, Services());
    if (const SceneBuilder* builder = _scenes.Builder(name))
        (*builder)(*_scene);
}

void FrameStepper::ApplyPendingSwitch() {
    if (auto next = _scenes.TakePending())
        SwitchTo(*next);
}

void FrameStepper::PauseForBackground() {
    if (_scene)
        _scene->RunApplicationPause();
    if (_prefs->HasUnsavedChanges())
        _prefs->Save();
}

bool FrameStepper::Step(FrameDrawing drawing, Image* capture) {
    _events.clear();
    // Nothing between the platform's calls reads what they answer or changes the keep-awake wish.
    const PlatformFrame frame = _platform.BeginFrame(_events, _screen.KeepAwake());
    if (_script != nullptr)
        _script->TakeFrame(_frameIndex, _events);
    _input.BeginFrame(_events);
    for (const InputEvent& e : _events)
        if (e.kind == InputEvent::Kind::FingerDown || e.kind == InputEvent::Kind::MouseDown ||
            e.kind == InputEvent::Kind::KeyDown)
            _audio.UserGesture();
    _screen.SetSize(frame.drawableSize.width, frame.drawableSize.height);
    _gui.SetMinimumTouchTarget(frame.touchTargetPixels);

    const float frameSeconds = frame.frameSeconds;
    const int steps = _time.BeginFrame(frameSeconds);
    if (_scene) {
        for (int i = 0; i < steps; ++i)
            _scene->RunFixedStep();
        _scene->RunUpdate();
        _scene->FlushDestroyed();
    }
    // Asked twice a frame and nearly always without a request: no name is moved out for nothing.
    if (_scenes.HasPending())
        ApplyPendingSwitch();
    if (_scene) {
        _scene->RunStart();
        if (drawing == FrameDrawing::Draw) {
            // The poses between two fixed steps are for the picture alone: the game reads its bodies'
            // own poses, and a drawn frame interpolates afresh from them.
            _scene->RunBeforeRender(_time.InterpolationAlpha());
            // The GUI's draws are held until the end of its passes, so that a frame whose world and
            // leading GUI draws are the same as before can show them as one kept picture.
            _world.Prepare(*_scene, _screen);
            _frameLayer.BeginRecording();
            _gui.RunPasses(*_scene);
            _frameLayer.Finish(_world.SameAsLastFrame(), [this] { _world.Draw(); });
        } else {
            _gui.RunPointerPasses(*_scene);
        }
        _scene->FlushDestroyed();
    } else if (drawing == FrameDrawing::Draw) {
        _platform.Device().Clear({0.0f, 0.0f, 0.0f, 1.0f});
    }
    if (capture != nullptr && (drawing == FrameDrawing::Skip || !_platform.Device().ReadPixels(*capture)))
        *capture = Image{};
    if (drawing == FrameDrawing::Draw)
        _platform.Device().Present();
    _audio.EndFrame(frameSeconds);
    // A switch asked for during the GUI passes happens before the next frame begins.
    if (_scenes.HasPending())
        ApplyPendingSwitch();
    // Changes a save could not write (the store was locked, read-only or full) are tried again now and
    // then, never waiting.
    _prefs->SaveIfDue();
    ++_frameIndex;
    return frame.open && !StopRequest::Requested();
}

} // namespace host
