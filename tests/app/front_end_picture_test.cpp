// The front end drawn through the kept whole-frame picture against the same front end drawing everything
// every frame: still pages, a mouse moving over buttons and pages opening compare equal pixel for pixel.
#include "game/flow/s2_front_end_controller.hpp"
#include "game/flow/s2_progress.hpp"
#include "host/gui/gui.hpp"
#include "host/gui/gui_record_lookup.hpp"
#include "host/input/input_script.hpp"
#include "host/log/log.hpp"
#include "host/prefs/preference_store.hpp"
#include "host/render/image_io.hpp"
#include "host/resources/resources.hpp"
#include "host/runtime/frame_stepper.hpp"
#include "host/runtime/scene_loader.hpp"
#include "host/scene/scene.hpp"
#include "host/sdl/sdl_platforms.hpp"
#include "host/sdl/sdl_render_device.hpp"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace app {
namespace {

constexpr host::SizeInt Size{960, 540};

// One headless front end with its own platform, store and scenes, so two of them can run side by
// side without sharing progress; kept decides whether the device may show the page from its stored
// layer.
class FrontEnd {
public:
    explicit FrontEnd(bool kept) {
        std::string error;
        _platform = host::CreateHeadlessPlatform(Size, error);
        // A failed platform leaves _stepper null, which is what Ok() reports; Stepper() must not
        // be called then.
        if (!_platform)
            return;
        if (auto* device = dynamic_cast<host::SdlRenderDevice*>(&_platform->Device()))
            device->SetLayerAllowed(kept);
        _scenes.Register(game::S2FrontEndController::SceneName, [](host::Scene& scene) {
            scene.CreateObject("S2 FrontEnd").AddComponent<game::S2FrontEndController>();
        });
        _stepper = std::make_unique<host::FrameStepper>(*_platform, _scenes, _log, _resources, &_store);
        _stepper->Start(game::S2FrontEndController::SceneName);
    }
    // The stepper was built on the other members, so it goes first, while they still exist.
    ~FrontEnd() { _stepper.reset(); }
    bool Ok() const { return _stepper != nullptr; }
    host::FrameStepper& Stepper() { return *_stepper; }

private:
    std::unique_ptr<host::Platform> _platform;
    host::PreferenceStore _store = host::PreferenceStore::OpenInMemory();
    host::Log _log;
    host::Resources _resources{std::vector<std::filesystem::path>{}};
    host::SceneLoader _scenes;
    std::unique_ptr<host::FrameStepper> _stepper;
};

TEST(FrontEndPicture, KeptPictureShowsWhatDrawingEverythingShowsOnStillAndChangingPages) {
    host::PreferenceStore progress = host::PreferenceStore::OpenInMemory();
    FrontEnd kept(true);
    FrontEnd everything(false);
    ASSERT_TRUE(kept.Ok() && everything.Ok());
    const std::filesystem::path dir(::testing::TempDir());
    host::Image picture, expected;
    int framesFromLayer = 0;
    // Steps both front ends once per round and compares the raw pixels, counting the rounds in
    // which the kept one took at least one draw from its layer. FAIL returns from this lambda
    // only, so the test body goes on after a difference.
    auto frames = [&](int count, const std::string& what) {
        for (int i = 0; i < count; ++i) {
            kept.Stepper().Step(host::FrameDrawing::Draw, &picture);
            everything.Stepper().Step(host::FrameDrawing::Draw, &expected);
            framesFromLayer += kept.Stepper().Layer().LastStats().fromLayer > 0 ? 1 : 0;
            if (picture.rgba != expected.rgba) {
                host::SaveImagePng(picture, dir / "front_end_kept.png");
                host::SaveImagePng(expected, dir / "front_end_everything.png");
                FAIL() << what << ", frame " << i << ": the kept picture differs (both saved to "
                       << dir.string() << ")";
            }
        }
    };
    frames(10, "the home page, still");
    // Six of ten leaves up to four frames for drawing the page before it is taken from the layer.
    EXPECT_GE(framesFromLayer, 6) << "a still page is shown from the kept picture";

    // The same mouse events for both, by frame number: hover over each shown button in turn, then a
    // click on the levels button and, back home, on settings.
    host::InputScript keptScript, everythingScript;
    auto add = [&](long frame, host::InputEvent event) {
        keptScript.Add(frame, event);
        everythingScript.Add(frame, event);
    };
    // GUI rectangles count y downwards from the top, mouse events upwards from the bottom, hence
    // the flip: a button at y 100 with height 40 has its middle at 120 and gets the mouse y 540 -
    // 120 = 420.
    auto centre = [&](const char* text) {
        const host::GuiDrawRecord* record =
            host::FindShownText(kept.Stepper().GetGui().LastPaintRecords(), text);
        // A lambda that returns a value cannot use ASSERT_NE, so a missing text is recorded here
        // and the zero point is returned below.
        EXPECT_NE(record, nullptr) << text;
        if (record == nullptr)
            return host::Vec2{};
        return host::Vec2{record->rect.x + record->rect.width * 0.5f,
                          static_cast<float>(Size.height) - (record->rect.y + record->rect.height * 0.5f)};
    };
    using Kind = host::InputEvent::Kind;
    const long start = kept.Stepper().FrameIndex();
    // Events are filed by absolute frame number, so both counters must agree or the same click
    // would land on different frames.
    ASSERT_EQ(start, everything.Stepper().FrameIndex());
    const host::Vec2 levels = centre("选择测试");
    const host::Vec2 settings = centre("设置");
    // The six-frame gaps leave still frames after each move, and the 40 frames run below continue
    // well past the release at start + 21, so the new page can become still too.
    add(start + 2, host::InputEvent::Mouse(Kind::MouseMove, settings));
    add(start + 8, host::InputEvent::Mouse(Kind::MouseMove, {5.0f, 5.0f}));
    add(start + 14, host::InputEvent::Mouse(Kind::MouseMove, levels));
    add(start + 20, host::InputEvent::Mouse(Kind::MouseDown, levels));
    add(start + 21, host::InputEvent::Mouse(Kind::MouseUp, levels));
    kept.Stepper().SetInputScript(&keptScript);
    everything.Stepper().SetInputScript(&everythingScript);
    framesFromLayer = 0;
    frames(40, "hovering and opening the level page");
    EXPECT_GE(framesFromLayer, 20) << "the page is kept again between changes";
    EXPECT_LT(framesFromLayer, 40) << "hover and the page change were drawn anew";
    // On the last frame the number of draws taken from the layer equals the number of draws, so
    // the level page has settled.
    EXPECT_EQ(kept.Stepper().Layer().LastStats().fromLayer, kept.Stepper().Layer().LastStats().draws);
    bool onLevels = false;
    kept.Stepper().CurrentScene()->ForEach<game::S2FrontEndController>([&](game::S2FrontEndController& c) {
        onLevels = c.CurrentPage() == game::S2FrontEndController::Page::Levels;
    });
    EXPECT_TRUE(onLevels) << "the click opened the level page";
    // The steppers were given pointers to the scripts, which are declared later and so are
    // destroyed before the front ends.
    kept.Stepper().SetInputScript(nullptr);
    everything.Stepper().SetInputScript(nullptr);
}

} // namespace
} // namespace app
