// The front end in a real window (the accelerated renderer under a virtual display) drawn through the
// kept whole-frame picture against a second window drawing everything: the still page compares equal
// pixel for pixel. Skipped with the reason when no virtual display can start.
#include "fixtures/virtual_display.hpp"
#include "game/flow/s2_front_end_controller.hpp"
#include "game/flow/s2_progress.hpp"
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

TEST(WindowPicture, TheKeptPictureInAWindowShowsWhatDrawingEverythingShows) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "not under AddressSanitizer: the display's OpenGL driver leaks on its own";
#endif
    test::VirtualDisplay display;
    if (!display.Started())
        GTEST_SKIP() << "no virtual display: " << display.Reason();
    test::ScopedEnvironment onDisplay("DISPLAY", display.Name().c_str());
    test::ScopedEnvironment noWayland("WAYLAND_DISPLAY", nullptr);
    test::ScopedEnvironment x11("SDL_VIDEODRIVER", "x11");

    host::PreferenceStore store = host::PreferenceStore::OpenInMemory();
    host::SceneLoader scenes;
    scenes.Register(game::S2FrontEndController::SceneName, [](host::Scene& scene) {
        scene.CreateObject("S2 FrontEnd").AddComponent<game::S2FrontEndController>();
    });
    host::Log log;
    host::Resources resources{std::vector<std::filesystem::path>{}};
    struct Run {
        std::unique_ptr<host::Platform> window;
        std::unique_ptr<host::FrameStepper> stepper;
    };
    std::vector<Run> runs;
    for (bool kept : {true, false}) {
        host::WindowFailure failure;
        host::PlatformInfo info;
        Run run;
        run.window = host::CreateWindowPlatform({"picture", {640, 360}, false, false}, failure, &info);
        if (!run.window)
            GTEST_SKIP() << "no window on the virtual display: " << failure.message;
        auto* device = dynamic_cast<host::SdlRenderDevice*>(&run.window->Device());
        ASSERT_NE(device, nullptr);
        if (!device->SupportsLayer() && kept)
            GTEST_SKIP() << "the window's renderer keeps no pictures: " << info.Summary();
        device->SetLayerAllowed(kept);
        run.stepper = std::make_unique<host::FrameStepper>(*run.window, scenes, log, resources, &store);
        run.stepper->Start(game::S2FrontEndController::SceneName);
        runs.push_back(std::move(run));
    }
    host::Image picture, expected;
    int framesFromLayer = 0;
    for (int frame = 0; frame < 12; ++frame) {
        runs[0].stepper->Step(host::FrameDrawing::Draw, &picture);
        runs[1].stepper->Step(host::FrameDrawing::Draw, &expected);
        framesFromLayer += runs[0].stepper->Layer().LastStats().fromLayer > 0 ? 1 : 0;
        ASSERT_FALSE(picture.rgba.empty());
        if (picture.rgba != expected.rgba) {
            const std::filesystem::path dir(::testing::TempDir());
            host::SaveImagePng(picture, dir / "window_kept.png");
            host::SaveImagePng(expected, dir / "window_everything.png");
            FAIL() << "frame " << frame << ": the kept picture differs (both saved to " << dir.string()
                   << ")";
        }
    }
    EXPECT_GE(framesFromLayer, 6) << "the still page is shown from the kept picture";
    runs.clear();
}

} // namespace
} // namespace app
