#include "host/runtime/runtime.hpp"

#include "host/render/image_io.hpp"

namespace host {

Runtime::Runtime(Platform& platform, SceneLoader& scenes, Log& log, Resources& resources,
                 PreferenceStore* prefs)
    : _platform(platform), _scenes(scenes), _log(log), _resources(resources), _prefs(prefs),
      _gui(platform.Device(), _input, _screen), _world(platform.Device()) {
    const SizeInt size = platform.DrawableSize();
    _screen.SetSize(size.width, size.height);
}

Runtime::~Runtime() {
    _scene.reset();
}

HostServices Runtime::Services() {
    HostServices s;
    s.time = &_time;
    s.input = &_input;
    s.screen = &_screen;
    s.log = &_log;
    s.loader = &_scenes;
    s.resources = &_resources;
    s.gui = &_gui;
    s.prefs = _prefs;
    return s;
}

bool Runtime::Start(const std::string& sceneName) {
    if (!_scenes.Has(sceneName))
        return false;
    SwitchTo(sceneName);
    return true;
}

void Runtime::SwitchTo(const std::string& name) {
    // The old scene goes first so that nothing of it sees the new one.
    _scene.reset();
    _input.SetTouchTracking(false);
    _scene = std::make_unique<Scene>(name, Services());
    if (const SceneBuilder* builder = _scenes.Builder(name))
        (*builder)(*_scene);
}

void Runtime::ApplyPendingSwitch() {
    if (auto next = _scenes.TakePending())
        SwitchTo(*next);
}

bool Runtime::RunFrame(Image* capture) {
    _events.clear();
    const bool open = _platform.PollEvents(_events);
    if (_script != nullptr)
        _script->TakeFrame(_frameIndex, _events);
    _input.BeginFrame(_events);
    const SizeInt size = _platform.DrawableSize();
    _screen.SetSize(size.width, size.height);
    _platform.SetKeepAwake(_screen.KeepAwake());

    const int steps = _time.BeginFrame(_platform.FrameSeconds());
    if (_scene) {
        for (int i = 0; i < steps; ++i) {
            _time.BeginFixedStep();
            _scene->RunFixedUpdate(_time.FixedDeltaTime());
            _time.EndFixedStep();
            _scene->FlushDestroyed();
        }
        _scene->RunUpdate();
        _scene->FlushDestroyed();
    }
    ApplyPendingSwitch();
    if (_scene) {
        _scene->RunStart();
        _scene->RunBeforeRender(_time.InterpolationAlpha());
        _world.Render(*_scene, _screen);
        _gui.RunPasses(*_scene);
        _scene->FlushDestroyed();
    } else {
        _platform.Device().Clear({0.0f, 0.0f, 0.0f, 1.0f});
    }
    if (capture != nullptr && !_platform.Device().ReadPixels(*capture))
        *capture = Image{};
    _platform.Device().Present();
    // A switch asked for during the GUI passes happens before the next frame begins.
    ApplyPendingSwitch();
    ++_frameIndex;
    return open;
}

int Runtime::Run(long frames, const std::filesystem::path& screenshot) {
    bool open = true;
    while (open && (frames <= 0 || _frameIndex < frames)) {
        const bool last = frames > 0 && _frameIndex + 1 == frames;
        Image image;
        open = RunFrame(last && !screenshot.empty() ? &image : nullptr);
        if (last && !screenshot.empty() && (image.width == 0 || !SaveImagePng(image, screenshot))) {
            _log.Error("Could not write the screenshot " + screenshot.string() + ".");
            return 1;
        }
        _platform.PaceFrame(_screen.TargetFrameRate());
    }
    return 0;
}

} // namespace host
