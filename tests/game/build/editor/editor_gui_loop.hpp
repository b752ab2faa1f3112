// The build editor scene with its GUI, stepped by the game's own frame stepper on a screen of a chosen size
// and safe area: buttons are pressed by their text through scripted play, the pointer is moved in GUI
// pixels, and the editor's state is read from its parts.
#pragma once

#include "app/editor_scene.hpp"
#include "editor_scene_loop.hpp"
#include "fixtures/loop_services.hpp"
#include "game/build/editor/s1_build_editor_controller.hpp"
#include "game/domain/build_rules.hpp"
#include "game/domain/s0_prototype_config.hpp"
#include "host/gui/gui_record_lookup.hpp"
#include "host/gui/gui_test_driver.hpp"
#include "host/log/log.hpp"
#include "host/platform/null_platform.hpp"
#include "host/render/camera.hpp"
#include "host/resources/resources.hpp"
#include "host/runtime/frame_stepper.hpp"
#include "host/runtime/play_script_runner.hpp"
#include "host/sdl/sdl_platforms.hpp"

#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

namespace game::test {

/// Insets of the safe area in pixels, as --safe-area gives them.
struct SafeInsets {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

class EditorGuiLoop {
public:
    static constexpr const char* FrontEnd = "S2_Frontend";

    /// Whether frames are painted by the software renderer (for screenshots) or discarded.
    enum class Pixels : std::uint8_t { Discard, Render };

    /// The scene on `levelId` on a `size` screen; the progress store is `store` when given (so a test can
    /// fill it before the scene starts), else a fresh one in memory.
    explicit EditorGuiLoop(std::int32_t levelId = 1, host::SizeInt size = {1280, 720}, SafeInsets insets = {},
                           host::PreferenceStore* store = nullptr, Pixels pixels = Pixels::Discard)
        : _services({}, store) {
        if (pixels == Pixels::Render) {
            std::string error;
            _platform = host::CreateHeadlessPlatform(size, error);
            _rendered = _platform != nullptr;
        }
        if (!_platform)
            _platform = std::make_unique<host::NullPlatform>(size);
        _services.loader.Register(S1BuildEditorController::SceneName, app::BuildEditorScene);
        _services.loader.Register(FrontEnd, [](host::Scene&) {});
        _stepper = std::make_unique<host::FrameStepper>(*_platform, _services.loader, _services.log,
                                                        _services.resources, &_services.Store());
        _stepper->GetScreen().SetInsets(insets.left, insets.top, insets.right, insets.bottom);
        S2Session(&_stepper->Session()).SetSelectedLevelId(levelId);
        _stepper->Start(S1BuildEditorController::SceneName);
        _stepper->SetInputScript(&_services.script);
        Frames(1);
    }
    ~EditorGuiLoop() { _stepper.reset(); }

    /// The progress this loop's game reads and writes.
    S2Progress Progress() { return S2Progress(&_services.Store()); }

    /// The screen reports itself a touch screen whose smallest fingertip target is `pixels` (the
    /// discarding platform only; false for rendered pixels).
    bool ActAsTouchScreen(float pixels) {
        auto* null = dynamic_cast<host::NullPlatform*>(_platform.get());
        if (null == nullptr)
            return false;
        null->SetTouchTargetPixels(pixels);
        return true;
    }

    host::FrameStepper& Stepper() { return *_stepper; }
    host::Gui& Gui() { return _stepper->GetGui(); }
    std::string SceneName() const { return _stepper->CurrentScene()->Name(); }
    S1BuildEditorController& Controller() {
        return *_stepper->CurrentScene()->Find("S1 Build Editor")->GetComponent<S1BuildEditorController>();
    }

    /// Frames as the game runs them; with rendered pixels only the last one is painted, to keep long runs
    /// quick (what Find and Shows read is that last frame's).
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            _stepper->Step(_rendered && i + 1 < count ? host::FrameDrawing::Skip : host::FrameDrawing::Draw);
    }
    /// One frame, read back as the player would see it (empty unless the pixels are rendered).
    host::Image Capture() {
        host::Image image;
        _stepper->Step(host::FrameDrawing::Draw, &image);
        return image;
    }

    /// Plays a script; 0 when it ran to its end, else the runner's code with its complaint in Error().
    int Play(std::string_view script) {
        const host::PlayScriptParse parsed = host::ParsePlayScript(script);
        if (!parsed.script) {
            _error = parsed.error;
            return 2;
        }
        std::ostringstream err;
        int code = 0;
        {
            host::PlayScriptRunner runner(*_stepper);
            code = runner.Run(*parsed.script, err);
        }
        _stepper->SetInputScript(&_services.script);
        _error = err.str();
        return code;
    }
    /// Presses the topmost element showing exactly `text`, as a player would; false when none shows it.
    bool Press(std::string_view text) { return Play("press " + std::string(text)) == 0; }
    const std::string& Error() const { return _error; }

    /// The topmost element of the last paint pass showing exactly `text` (buttons first), else null.
    const host::GuiDrawRecord* Find(std::string_view text) const {
        return host::FindShownText(_stepper->GetGui().LastPaintRecords(), text);
    }
    /// The topmost element of the last paint pass whose text contains `text`, else null.
    const host::GuiDrawRecord* FindContaining(std::string_view text) const {
        return host::FindShownTextContaining(_stepper->GetGui().LastPaintRecords(), text);
    }
    /// Whether some element shows a text containing `text`.
    bool Shows(std::string_view text) const {
        return host::FindShownTextContaining(_stepper->GetGui().LastPaintRecords(), text) != nullptr;
    }
    /// The GUI alone, driven as its own tests drive it: presses at a point over two frames of GUI passes.
    host::GuiTestDriver Driver() {
        return host::GuiTestDriver(_stepper->GetInput(), _stepper->GetScreen(), _stepper->GetGui(),
                                   *_stepper->CurrentScene());
    }

    // The mouse in GUI pixels (origin top left), one frame each.
    void MouseDown(host::Vec2 gui) {
        Queue(host::InputEvent::Mouse(host::InputEvent::Kind::MouseMove, ToScreen(gui)));
        Queue(host::InputEvent::Mouse(host::InputEvent::Kind::MouseDown, ToScreen(gui)));
        Frames(1);
    }
    void MouseMove(host::Vec2 gui) {
        Queue(host::InputEvent::Mouse(host::InputEvent::Kind::MouseMove, ToScreen(gui)));
        Frames(1);
    }
    void MouseUp(host::Vec2 gui) {
        Queue(host::InputEvent::Mouse(host::InputEvent::Kind::MouseUp, ToScreen(gui)));
        Frames(1);
    }
    /// The GUI pixel over a world point through the camera as it is now.
    host::Vec2 GuiOf(host::Vec2 world) {
        const host::Vec2 p = host::Camera::Main(*_stepper->CurrentScene())->WorldToScreen(world);
        return {p.x, static_cast<float>(_platform->DrawableSize().height) - p.y};
    }

private:
    host::Vec2 ToScreen(host::Vec2 gui) const {
        return {gui.x, static_cast<float>(_platform->DrawableSize().height) - gui.y};
    }
    void Queue(host::InputEvent event) { _services.script.Add(_stepper->FrameIndex(), event); }

    fixtures::LoopServices _services;
    std::unique_ptr<host::Platform> _platform;
    bool _rendered = false;
    std::unique_ptr<host::FrameStepper> _stepper;
    std::string _error;
};

} // namespace game::test
