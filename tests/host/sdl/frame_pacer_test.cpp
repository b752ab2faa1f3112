// Frame pacing without vsync on a simulated clock: the running schedule holds the rate exactly though
// every sleep is whole milliseconds and wakes late, hitches restart it, and no rate means no wait.
#include "host/sdl/frame_pacer.hpp"

#include <gtest/gtest.h>

namespace host {
namespace {

constexpr std::uint64_t TicksPerSecond = 1000000000; // nanoseconds, like SDL's counter on Linux
constexpr std::uint64_t Millisecond = TicksPerSecond / 1000;

/// A frame loop on a simulated clock: each frame works `work` ticks, then waits as the platform does
/// (sleep whole milliseconds that wake `oversleep` late, then yield in `yieldStep` slices).
struct SimulatedLoop {
    FramePacer pacer{TicksPerSecond};
    std::uint64_t now = 5 * TicksPerSecond;
    std::uint64_t oversleep = Millisecond / 10;
    std::uint64_t yieldStep = Millisecond / 50;
    std::uint64_t yielded = 0;

    FramePacer::Wait Frame(std::uint64_t work, int rate = 60) {
        now += work;
        const FramePacer::Wait wait = pacer.Next(now, rate);
        if (wait.sleepMilliseconds > 0) {
            EXPECT_LE(now + wait.sleepMilliseconds * Millisecond, wait.deadline) << "slept past the deadline";
            now += wait.sleepMilliseconds * Millisecond + oversleep;
        }
        while (now < wait.deadline) {
            now += yieldStep;
            yielded += yieldStep;
        }
        return wait;
    }
};

TEST(FramePacer, SixtyFramesTakeOneSecondThoughSleepsAreWholeMilliseconds) {
    const struct {
        std::uint64_t work;
        std::uint64_t oversleep;
    } cases[] = {{0, 0},
                 {3 * Millisecond, Millisecond / 10},
                 {12 * Millisecond + 345, Millisecond / 2},
                 {16 * Millisecond, 0}};
    for (const auto& c : cases) {
        SimulatedLoop loop;
        loop.oversleep = c.oversleep;
        loop.Frame(c.work); // starts the schedule
        const std::uint64_t start = loop.now;
        const FramePacer::Wait first = loop.Frame(c.work);
        EXPECT_EQ(first.sleepMilliseconds, (TicksPerSecond / 60 - c.work) / Millisecond)
            << "work " << c.work << ": the whole milliseconds left in the frame";
        for (int i = 1; i < 600; ++i)
            loop.Frame(c.work);
        // 600 frames at 60 per second: ten seconds to within a yield slice or a late wake, however
        // many sleeps woke late.
        const std::uint64_t slack = loop.yieldStep + c.oversleep;
        EXPECT_GE(loop.now - start + slack, 10 * TicksPerSecond) << "work " << c.work;
        EXPECT_LE(loop.now - start, 10 * TicksPerSecond + slack) << "work " << c.work;
        // Yielding only covers the part of a millisecond that sleeping cannot.
        EXPECT_LE(loop.yielded, 601 * Millisecond) << "work " << c.work;
    }
}

TEST(FramePacer, ALateFrameIsMadeUpAndAHitchRestartsTheSchedule) {
    constexpr std::uint64_t Frame = TicksPerSecond / 60;
    SimulatedLoop loop;
    const std::uint64_t start = loop.Frame(0).deadline - Frame;

    // Half a frame late: no wait now, and the next frame is still due on the old schedule.
    FramePacer::Wait wait = loop.Frame(Frame + Frame / 2);
    EXPECT_EQ(wait.sleepMilliseconds, 0u);
    EXPECT_LT(wait.deadline, loop.now);
    wait = loop.Frame(0);
    EXPECT_EQ(wait.deadline, start + 3 * TicksPerSecond / 60);

    // A 100 ms hitch: no burst of rushed frames afterwards; the schedule starts again where it ended.
    wait = loop.Frame(100 * Millisecond);
    const std::uint64_t restart = loop.now;
    EXPECT_EQ(wait.deadline, restart);
    wait = loop.Frame(0);
    EXPECT_EQ(wait.deadline, restart + Frame);
    EXPECT_EQ(wait.sleepMilliseconds, 16u);
}

TEST(FramePacer, NoRateMeansNoWaitAndANewRateANewSchedule) {
    SimulatedLoop loop;
    for (int i = 0; i < 5; ++i)
        loop.Frame(Millisecond);
    const std::uint64_t before = loop.now;
    const FramePacer::Wait none = loop.Frame(Millisecond, 0);
    EXPECT_EQ(none.sleepMilliseconds, 0u);
    EXPECT_EQ(loop.now, before + Millisecond);

    const std::uint64_t start = loop.Frame(0, 30).deadline - TicksPerSecond / 30; // a 30 fps schedule at once
    EXPECT_EQ(start, before + Millisecond);
    const FramePacer::Wait wait = loop.Frame(0, 30);
    EXPECT_EQ(wait.deadline, start + 2 * TicksPerSecond / 30);
    EXPECT_EQ(wait.sleepMilliseconds, 33u);
}

} // namespace
} // namespace host
