// The front end scene stepped by the game's own frame stepper on a screenless platform, with progress in
// a store file of its own and presses found by their text, as a player finds a button.
#pragma once

#include "fixtures/loop_services.hpp"
#include "game/flow/s2_front_end_controller.hpp"
#include "game/flow/s2_progress.hpp"
#include "game/flow/s2_session.hpp"
#include "host/gui/gui_record_lookup.hpp"
#include "host/log/log.hpp"
#include "host/platform/null_platform.hpp"
#include "host/prefs/preference_store.hpp"
#include "host/resources/resources.hpp"
#include "host/runtime/frame_stepper.hpp"
#include "host/scene/scene.hpp"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game::test {

class FrontEndLoop {
public:
    /// `store` must outlive the loop; it is the progress of the loop's game. With
    /// `withEditor` a bare "S1_BuildEditor" scene exists for the front end to switch to.
    FrontEndLoop(host::PreferenceStore& store, host::SizeInt screen = {1280, 720}, bool withEditor = true,
                 std::vector<std::filesystem::path> resourceFolders = {})
        : _services(std::move(resourceFolders), &store), _platform(screen) {
        _services.loader.Register(S2FrontEndController::SceneName, [this](host::Scene& scene) {
            controller = &scene.CreateObject("S2 FrontEnd").AddComponent<S2FrontEndController>();
        });
        if (withEditor)
            _services.loader.Register(S2FrontEndController::EditorSceneName,
                                      [this](host::Scene&) { controller = nullptr; });
        _stepper.emplace(_platform, _services.loader, _services.log, _services.resources, &_services.Store());
        _stepper->Start(S2FrontEndController::SceneName);
        _stepper->SetInputScript(&_services.script);
        Frame();
    }
    ~FrontEndLoop() { _stepper.reset(); }

    /// The level this loop's run carries into the editor.
    S2Session Session() { return S2Session(&_stepper->Session()); }

    void Frame() { _stepper->Step(host::FrameDrawing::Draw); }
    void SetInsets(int left, int top, int right, int bottom) {
        _stepper->GetScreen().SetInsets(left, top, right, bottom);
        Frame();
    }

    std::span<const host::GuiDrawRecord> Records() const { return _stepper->GetGui().LastPaintRecords(); }
    const host::GuiDrawRecord* Find(std::string_view text) const {
        return host::FindShownText(Records(), text);
    }
    bool Shows(std::string_view text) const { return Find(text) != nullptr; }
    /// Every record drawn with this texture name, in drawing order.
    std::vector<host::GuiDrawRecord> Textures(std::string_view name) const {
        std::vector<host::GuiDrawRecord> out;
        for (const auto& r : Records())
            if (r.kind == host::GuiElementKind::Texture && r.text == name)
                out.push_back(r);
        return out;
    }

    /// A press and release at a GUI point over two frames, with the mouse or a finger, then one more frame
    /// to show the result.
    void TapAt(host::Vec2 gui, bool touch = false) {
        using K = host::InputEvent::Kind;
        const host::Vec2 p{gui.x, static_cast<float>(_stepper->GetScreen().Height()) - gui.y};
        const long frame = _stepper->FrameIndex();
        if (touch) {
            _services.script.Add(frame, host::InputEvent::Finger(K::FingerDown, ++_finger, p));
            _services.script.Add(frame + 1, host::InputEvent::Finger(K::FingerUp, _finger, p));
        } else {
            _services.script.Add(frame, host::InputEvent::Mouse(K::MouseMove, p));
            _services.script.Add(frame, host::InputEvent::Mouse(K::MouseDown, p));
            _services.script.Add(frame + 1, host::InputEvent::Mouse(K::MouseUp, p));
        }
        Frame();
        Frame();
        Frame();
    }
    /// Presses the element showing exactly `text` at its centre; false when nothing shows it.
    bool Press(std::string_view text, bool touch = false) {
        const host::GuiDrawRecord* record = Find(text);
        if (record == nullptr)
            return false;
        const host::Rect r = record->rect;
        TapAt({r.x + r.width * 0.5f, r.y + r.height * 0.5f}, touch);
        return true;
    }

    std::string SceneName() const { return _stepper->CurrentScene()->Name(); }
    host::FrameStepper& Stepper() { return *_stepper; }

    /// The live controller; null once the editor scene took over.
    S2FrontEndController* controller = nullptr;

private:
    fixtures::LoopServices _services;
    host::NullPlatform _platform;
    std::int64_t _finger = 0;
    mutable std::optional<host::FrameStepper>
        _stepper; // mutable: the stepper only hands out its GUI non-const
};

} // namespace game::test
