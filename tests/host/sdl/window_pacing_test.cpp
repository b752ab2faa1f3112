// A real window without vsync under a virtual display: a few hundred paced frames come at 60 per second
// (not the 62–65 that whole-millisecond sleeps gave) without the main thread spinning a core. Skipped
// with the reason when no virtual display can start. The precise figure is the frame pacing benchmark's.
#include "fixtures/virtual_display.hpp"
#include "host/sdl/sdl_platforms.hpp"

#include <chrono>
#include <ctime>
#include <gtest/gtest.h>

namespace host {
namespace {

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

TEST(WindowPacing, WithoutVsyncAWindowRunsAtItsTargetRate) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "not under AddressSanitizer: the display's OpenGL driver and D-Bus leak on their own, "
                    "after being unloaded, where no suppression can name them";
#endif
    test::VirtualDisplaySession display;
    if (!display.Started())
        GTEST_SKIP() << "no virtual display: " << display.Reason();

    WindowFailure failure;
    PlatformInfo info;
    std::unique_ptr<Platform> window =
        CreateWindowPlatform({"pacing", {320, 180}, false, false}, failure, &info);
    if (!window)
        GTEST_SKIP() << "no window on the virtual display: " << failure.message;
    EXPECT_FALSE(info.vsync) << info.Summary();

    constexpr int Frames = 300;
    std::vector<InputEvent> events;
    auto frame = [&]() {
        window->PollEvents(events);
        window->FrameSeconds();
        window->Device().Clear({0.1f, 0.2f, 0.3f, 1.0f});
        window->Device().Present();
        window->PaceFrame(60);
    };
    for (int i = 0; i < 10; ++i)
        frame();
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = ThreadCpuSeconds();
    for (int i = 0; i < Frames; ++i)
        frame();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double rate = Frames / wall;
    // A busy machine may slow the loop, never speed it up: the upper bound is the one that matters.
    EXPECT_LE(rate, 60.5) << info.Summary();
    EXPECT_GE(rate, 50.0) << info.Summary();
    EXPECT_LT((ThreadCpuSeconds() - cpuStart) / wall, 0.5) << "the wait spins instead of sleeping";
}

} // namespace
} // namespace host
