// How many fixed steps each frame runs for sequences of frame times.
#include "host/time/time.hpp"

#include <gtest/gtest.h>
#include <numeric>
#include <vector>

namespace host {
namespace {

// Feeds lists of frame times to Time and checks how many fixed steps BeginFrame reports for each
// frame. Time that does not fill a step carries into the next frame, so a case's counts depend on
// frame order and each case gets a fresh Time.
struct StepCase {
    const char* name;
    float fixedStep;
    float timeScale;
    std::vector<float> frames;
    std::vector<int> expectedSteps;
};

TEST(Time, FixedStepCountsFollowAccumulatedScaledTime) {
    const std::vector<StepCase> cases = {
        {"60 fps over 0.02 s steps",
         0.02f,
         1.0f,
         {1 / 60.f, 1 / 60.f, 1 / 60.f, 1 / 60.f, 1 / 60.f, 1 / 60.f},
         {0, 1, 1, 1, 1, 1}},
        {"a frame exactly one step", 0.02f, 1.0f, {0.02f, 0.02f}, {1, 1}},
        {"slow frames run several steps", 0.02f, 1.0f, {0.05f, 0.05f}, {2, 3}},
        {"a hitch is cut to the catch-up cap", 0.02f, 1.0f, {5.0f}, {16}},
        {"half speed", 0.02f, 0.5f, {0.02f, 0.02f, 0.02f}, {0, 1, 0}},
        {"paused", 0.02f, 0.0f, {0.1f, 0.1f}, {0, 0}},
        {"zero and negative frames", 0.02f, 1.0f, {0.0f, -1.0f}, {0, 0}},
    };
    // With 0.02 s steps, two 0.05 s frames give 2 and then 3: the first leaves 0.01 s over, which
    // makes 0.06 s with the second. A 5 s frame holds 250 steps but returns 16.
    for (const StepCase& c : cases) {
        Time time;
        time.SetFixedDeltaTime(c.fixedStep);
        time.SetTimeScale(c.timeScale);
        std::vector<int> steps;
        for (float f : c.frames)
            steps.push_back(time.BeginFrame(f));
        EXPECT_EQ(steps, c.expectedSteps) << c.name;
    }
}

TEST(Time, ThousandsOfFramesDoNotDrift) {
    Time time;
    long steps = 0;
    for (int i = 0; i < 6000; ++i) // 100 s at 60 fps
        steps += time.BeginFrame(1.0f / 60.0f);
    // 100 s over 5000 steps relies on the default step being 0.02 s at normal speed. The tolerance
    // of one allows for rounding at the last step boundary.
    EXPECT_NEAR(static_cast<double>(steps), 5000.0, 1.0);
}

TEST(Time, DeltaTimeInsideAFixedStepIsTheStep) {
    Time time;
    time.SetFixedDeltaTime(0.01f);
    time.BeginFrame(0.05f);
    EXPECT_FLOAT_EQ(time.DeltaTime(), 0.05f);
    time.BeginFixedStep();
    EXPECT_FLOAT_EQ(time.DeltaTime(), 0.01f);
    time.EndFixedStep();
    EXPECT_EQ(time.FixedStepCount(), 1);
    time.SetFixedDeltaTime(-1.0f); // refused
    EXPECT_FLOAT_EQ(time.FixedDeltaTime(), 0.01f);
}

} // namespace
} // namespace host
