// The front end in a real window under a virtual display, on the renderer the game picks there (the
// software one) and on the accelerated one forced, drawn through the kept whole-frame picture against a
// second window drawing everything, and the software window against the headless surface: the still
// page compares equal pixel for pixel. Skipped with the reason when no virtual display can start.
#include "fixtures/bare_front_end_scene.hpp"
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

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace app {
namespace {

constexpr int Frames = 12;

/// The front end's first frames as one platform draws them, with how many came from the kept picture.
struct Drawn {
    std::string summary; // the platform's, or why it could not be made
    bool software = false;
    std::vector<host::Image> frames;
    int fromLayer = 0;
};

Drawn DrawFrontEnd(std::unique_ptr<host::Platform> platform, const host::PlatformInfo& info, bool kept) {
    Drawn drawn{info.Summary(), info.renderer == "software"};
    auto* device = dynamic_cast<host::SdlRenderDevice*>(&platform->Device());
    if (device == nullptr || (kept && !device->SupportsLayer()))
        return drawn;
    device->SetLayerAllowed(kept);
    host::PreferenceStore store = host::PreferenceStore::OpenInMemory();
    host::SceneLoader scenes;
    fixtures::RegisterBareFrontEnd(scenes);
    host::Log log;
    host::Resources resources{std::vector<std::filesystem::path>{}};
    host::FrameStepper stepper(*platform, scenes, log, resources, &store);
    stepper.Start(game::S2FrontEndController::SceneName);
    for (int frame = 0; frame < Frames; ++frame) {
        drawn.frames.emplace_back();
        stepper.Step(host::FrameDrawing::Draw, &drawn.frames.back());
        drawn.fromLayer += stepper.Layer().LastStats().fromLayer > 0 ? 1 : 0;
    }
    return drawn;
}

/// A 640 x 360 window on the given renderer choice; empty frames when none opened.
Drawn DrawInWindow(const char* renderer, bool kept) {
    host::WindowOptions options{"picture", {640, 360}, false, false};
    host::RendererChoice::Parse(renderer, "test", options.renderer);
    host::WindowFailure failure;
    host::PlatformInfo info;
    std::unique_ptr<host::Platform> window = host::CreateWindowPlatform(options, failure, &info);
    if (!window)
        return {"no window on the virtual display: " + failure.message};
    return DrawFrontEnd(std::move(window), info, kept);
}

/// The largest difference of one channel between two pictures of one size; 256 for other sizes.
int LargestDifference(const host::Image& a, const host::Image& b) {
    if (a.width != b.width || a.height != b.height || a.rgba.size() != b.rgba.size())
        return 256;
    int largest = 0;
    for (std::size_t i = 0; i < a.rgba.size(); ++i)
        largest = std::max(largest, std::abs(int(a.rgba[i]) - int(b.rgba[i])));
    return largest;
}

/// Compares frame by frame; saves both pictures of the first frame off by more than `tolerance`.
void ExpectSame(const Drawn& a, const Drawn& b, int tolerance, const std::string& what) {
    ASSERT_EQ(a.frames.size(), static_cast<std::size_t>(Frames)) << a.summary;
    ASSERT_EQ(b.frames.size(), static_cast<std::size_t>(Frames)) << b.summary;
    for (int frame = 0; frame < Frames; ++frame) {
        ASSERT_FALSE(a.frames[frame].rgba.empty()) << a.summary;
        const int difference = LargestDifference(a.frames[frame], b.frames[frame]);
        if (difference > tolerance) {
            const std::filesystem::path dir(::testing::TempDir());
            host::SaveImagePng(a.frames[frame], dir / "window_picture_a.png");
            host::SaveImagePng(b.frames[frame], dir / "window_picture_b.png");
            FAIL() << what << ", frame " << frame << ": off by " << difference << " (both saved to "
                   << dir.string() << "); " << a.summary;
        }
    }
}

TEST(WindowPicture, TheKeptPictureInAWindowShowsWhatDrawingEverythingShows) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "not under AddressSanitizer: the display's OpenGL driver leaks on its own";
#endif
    test::VirtualDisplaySession display;
    if (!display.Started())
        GTEST_SKIP() << "no virtual display: " << display.Reason();

    // The renderer the game picks here (the software one where OpenGL runs on the CPU) and the
    // accelerated one forced; one window at a time.
    for (const char* renderer : {"auto", "accelerated"}) {
        const Drawn kept = DrawInWindow(renderer, true);
        if (kept.frames.empty())
            GTEST_SKIP() << "the window keeps no pictures: " << kept.summary;
        const Drawn everything = DrawInWindow(renderer, false);
        ExpectSame(kept, everything, 0, std::string(renderer) + ": the kept picture differs");
        EXPECT_GE(kept.fromLayer, Frames / 2)
            << kept.summary << ": the still page is shown from the kept picture";
        if (!everything.software)
            continue;
        {
            // SDL's way of showing a software window before the game chose the window system's blit,
            // through a texture of an accelerated renderer: the same pixels.
            test::ScopedEnvironment throughTexture("SDL_FRAMEBUFFER_ACCELERATION", "1");
            ExpectSame(everything, DrawInWindow(renderer, false), 0,
                       "the software window shown through a texture differs");
        }
        // The headless surface is SDL's software renderer too, but on RGBA pixels where the window's are
        // XRGB, and SDL blends each format with its own rounding: text edges and veils come out a few
        // steps apart, while anything drawn elsewhere or at another scale would be far off.
        std::string error;
        host::PlatformInfo info;
        std::unique_ptr<host::Platform> surface = host::CreateHeadlessPlatform({640, 360}, error, &info);
        ASSERT_NE(surface, nullptr) << error;
        ExpectSame(everything, DrawFrontEnd(std::move(surface), info, false), 8,
                   "the software window differs from the headless surface");
    }
}

} // namespace
} // namespace app
