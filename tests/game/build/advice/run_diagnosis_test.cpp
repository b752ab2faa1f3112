// The run's diagnosis on made-up frame sequences: each finding, when it starts, what it names, and the
// conditions that must not be mistaken for it.
#include "game/build/advice/run_diagnosis.hpp"

#include <functional>
#include <gtest/gtest.h>

namespace game {
namespace {

// Feeds made-up frames, one sixtieth of a second apart, into a RunDiagnosis and checks what it
// reports. Driving supplies a healthy frame, StoppedAt freezes it at one place, and each sequence
// overrides just the readings that should trigger its finding. Observe takes the frames in time
// order; Summary then gives the finding for the whole run, while Live gives the one that holds
// right now. The last test skips the frames and passes hand-built findings straight to Text.
constexpr float Frame = 1.0f / 60.0f;

/// A car driving at 3 m/s on two gripping wheels on the flat, frame clear.
RunObservation Driving(float t) {
    RunObservation o;
    o.time = t;
    // Position is 3 m per second of t, so a sequence that goes wrong at t = 1 expects its finding
    // at x = 3.0.
    o.position = {3.0f * t, 0.0f};
    o.velocity = {3.0f, 0.0f};
    o.groundedWheels = 2;
    o.wheels = 2;
    o.power = 0.4f;
    o.groundedTyreSpeed = 3.0f;
    o.frontWheelGrounded = true;
    o.lowestWheel = {3.0f * t, 0.45f};
    return o;
}

struct Case {
    const char* name;
    // Must outlast the finding's waiting time: the Stuck cases stop at 1 s and need three seconds
    // standing still, so they run for 6 s.
    float seconds;
    /// The frame at time t of the sequence.
    std::function<RunObservation(float)> frame;
    RunFindingKind kind;
    StuckCause cause;
    float x;        ///< where the finding begins
    float t;        ///< when it begins
    float angleMin; ///< the angle reported lies in [angleMin, angleMax]
    float angleMax;
};

RunObservation StoppedAt(float t, float since, float x) {
    RunObservation o = Driving(t);
    if (t >= since) {
        o.position = {x, 0.0f};
        o.velocity = {};
        o.lowestWheel = {x, 0.45f};
    }
    return o;
}

TEST(RunDiagnosis, NamesWhatTheFramesShow) {
    const Case cases[] = {
        {"a clean drive shows nothing", 8.0f, Driving, RunFindingKind::None, StuckCause::Unknown, 0, 0, 0, 0},
        {"rearing up to 100 degrees and staying there", 4.0f,
         [](float t) {
             RunObservation o = Driving(t);
             // Positive rotation is rearing backwards. The car also stops here, yet the finding
             // must be OnSide and not Stuck.
             if (t >= 1.0f) {
                 o.rotation = 100.0f;
                 o.position.x = 3.0f;
                 o.velocity = {};
             }
             return o;
         },
         RunFindingKind::OnSide, StuckCause::Unknown, 3.0f, 1.0f, 99.0f, 101.0f},
        {"nose down past 135 degrees is on its roof", 4.0f,
         [](float t) {
             RunObservation o = Driving(t);
             // The last half of the turn is given as -530 degrees, which must wrap to -170. The
             // finding becomes UpsideDown but keeps the start of the whole tip-over, 1.0 s, not
             // the 1.5 s at which the roof angle is reached.
             if (t >= 1.0f)
                 o.rotation = t < 1.5f ? -90.0f : -170.0f - 360.0f;
             return o;
         },
         RunFindingKind::UpsideDown, StuckCause::Unknown, 3.0f, 1.0f, -171.0f, -169.0f},
        {"frame on a step, front wheel hanging", 3.0f,
         [](float t) {
             RunObservation o = StoppedAt(t, 1.0f, 3.0f);
             // The car has stood for just 2 s when the sequence ends, short of the three that
             // Stuck needs, so HighCentred has to be reported sooner.
             if (t >= 1.0f) {
                 o.frameOnGround = true;
                 o.groundedWheels = 1;
                 o.frontWheelGrounded = false;
                 o.groundedTyreSpeed = 0.0f;
             }
             return o;
         },
         RunFindingKind::HighCentred, StuckCause::Unknown, 3.0f, 1.0f, -1.0f, 1.0f},
        {"wheels spinning in place, frame clear", 6.0f,
         [](float t) {
             RunObservation o = StoppedAt(t, 1.0f, 3.0f);
             if (t >= 1.0f)
                 o.groundedTyreSpeed = 6.0f;
             return o;
         },
         RunFindingKind::Stuck, StuckCause::WheelsSpinning, 3.0f, 1.0f, -1.0f, 1.0f},
        {"front wheel pushed at full power against a face", 6.0f,
         [](float t) {
             RunObservation o = StoppedAt(t, 1.0f, 3.0f);
             // Full power with tyres that do not turn separates this from spinning wheels, where
             // the tyre speed is 6 m/s on a standing car.
             if (t >= 1.0f) {
                 o.power = 1.0f;
                 o.groundedTyreSpeed = 0.0f;
             }
             return o;
         },
         RunFindingKind::Stuck, StuckCause::AgainstStep, 3.0f, 1.0f, -1.0f, 1.0f},
        {"frame resting on a crest with every wheel gripping", 6.0f,
         [](float t) {
             RunObservation o = StoppedAt(t, 1.0f, 3.0f);
             // Same readings as the case above plus frame contact. Both wheels still grip, so the
             // kind stays Stuck instead of HighCentred and just the cause changes.
             if (t >= 1.0f) {
                 o.power = 1.0f;
                 o.groundedTyreSpeed = 0.0f;
                 o.frameOnGround = true;
             }
             return o;
         },
         RunFindingKind::Stuck, StuckCause::FrameDragging, 3.0f, 1.0f, -1.0f, 1.0f},
        {"slowing on a climb at full power", 3.0f,
         [](float t) {
             RunObservation o = Driving(t);
             o.rotation = 15.0f;
             o.power = 1.0f;
             // Falls from about 1.8 to 0.3 m/s over the 3 s, so the 0.2 floor is not reached. Tyre
             // speed follows it exactly, which rules out wheelspin, and the finding dates from the
             // very first frame.
             o.velocity = {std::max(1.8f - 0.5f * t, 0.2f), 0.0f};
             o.groundedTyreSpeed = o.velocity.x;
             return o;
         },
         RunFindingKind::LowPower, StuckCause::Unknown, Driving(Frame).position.x, Frame, 14.0f, 16.0f},
        {"a wheel drops into a gap", 2.0f,
         [](float t) {
             RunObservation o = Driving(t);
             // The body drives on level; the wheel's own x, 4.2, is what the finding must name,
             // not the car's 3.0.
             if (t >= 1.0f)
                 o.lowestWheel = {4.2f, -0.8f};
             return o;
         },
         RunFindingKind::WheelInPit, StuckCause::Unknown, 4.2f, 1.0f, -1.0f, 1.0f},
        {"the car drops off and later readings change nothing", 3.0f,
         [](float t) {
             RunObservation o = Driving(t);
             // After half a second below the road the height returns to 0, and the finding must
             // still stand.
             if (t >= 1.0f)
                 o.position = {3.0f, t < 1.5f ? -1.5f : 0.0f};
             return o;
         },
         RunFindingKind::FellOff, StuckCause::Unknown, 3.0f, 1.0f, -1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunDiagnosis diagnosis;
        for (float t = Frame; t <= c.seconds; t += Frame)
            diagnosis.Observe(c.frame(t));
        const RunFinding finding = diagnosis.Summary();
        EXPECT_EQ(RunDiagnosis::KindName(finding.kind), RunDiagnosis::KindName(c.kind));
        EXPECT_EQ(RunDiagnosis::CauseName(finding.cause), RunDiagnosis::CauseName(c.cause));
        if (c.kind == RunFindingKind::None) {
            EXPECT_TRUE(RunDiagnosis::Text(finding).empty());
            continue;
        }
        // The tolerances allow one frame of delay: at 3 m/s a frame covers 0.05 m and lasts 0.017
        // s.
        EXPECT_NEAR(finding.x, c.x, 0.06f);
        EXPECT_NEAR(finding.t, c.t, 0.02f);
        EXPECT_GE(finding.angle, c.angleMin);
        EXPECT_LE(finding.angle, c.angleMax);
        EXPECT_FALSE(RunDiagnosis::Text(finding).empty());
    }
}

TEST(RunDiagnosis, WaitsForTheTimesBeforeItSpeaks) {
    RunDiagnosis diagnosis;
    // One clock runs through every phase below, so the diagnosis sees time that never jumps or
    // restarts.
    float t = Frame;
    // On its side for just under a second, then back on its wheels: nothing.
    for (; t < 0.95f; t += Frame) {
        RunObservation o = Driving(t);
        o.rotation = 80.0f;
        diagnosis.Observe(o);
    }
    for (; t < 2.0f; t += Frame)
        diagnosis.Observe(Driving(t));
    EXPECT_EQ(diagnosis.Summary().kind, RunFindingKind::None);

    // Stopped: not stuck at 2.9 s, stuck from 3 s on, and the live line says so while the run goes on.
    const float since = t;
    for (; t < since + 2.9f; t += Frame)
        diagnosis.Observe(StoppedAt(t, since, 6.0f));
    EXPECT_EQ(diagnosis.Live().kind, RunFindingKind::None);
    EXPECT_LT(diagnosis.StuckFor(), RunDiagnosis::StuckSeconds);
    // Continues the same stop from 2.9 s, so the three-second limit is crossed inside this loop.
    for (; t < since + 3.1f; t += Frame)
        diagnosis.Observe(StoppedAt(t, since, 6.0f));
    EXPECT_EQ(diagnosis.Live().kind, RunFindingKind::Stuck);
    EXPECT_NE(RunDiagnosis::Text(diagnosis.Live()).find("x = 6.0 m"), std::string::npos);

    // Moving on clears the live line; the story keeps the last thing that happened.
    for (float u = 0.0f; u < 1.0f; u += Frame, t += Frame) {
        RunObservation o = Driving(t);
        // Driving would put the car at 3 * t, about 15 m by now; the override lets it roll on from
        // the 6 m where it stood.
        o.position.x = 6.0f + 3.0f * u;
        diagnosis.Observe(o);
    }
    EXPECT_EQ(diagnosis.Live().kind, RunFindingKind::None);
    EXPECT_EQ(diagnosis.Summary().kind, RunFindingKind::Stuck);
}

TEST(RunDiagnosis, TextsNameTheSideAndThePlace) {
    // The sign of the angle picks the wording: positive is over backwards, negative over forwards.
    // The text shows the size alone, rounded, so 101.2 reads 101 and -75 reads 75.
    EXPECT_EQ(RunDiagnosis::Text({RunFindingKind::OnSide, StuckCause::Unknown, 14.75f, 4.5f, 101.2f}),
              "车辆向后侧倒（101°）：重心偏高或偏后，尝试降低车架或把发动机前移");
    EXPECT_EQ(RunDiagnosis::Text({RunFindingKind::OnSide, StuckCause::Unknown, 3.0f, 2.0f, -75.0f}),
              "车辆向前侧倒（75°）：重心偏高或偏前，尝试降低车架或把发动机后移");
    EXPECT_EQ(RunDiagnosis::Text({RunFindingKind::HighCentred, StuckCause::Unknown, 40.01f, 11.0f, 9.7f}),
              "底盘搁浅：x = 40.0 m 处车架架在路面上，车轮悬空或打滑，尝试提高车架或使用大轮");
    // Place and time are printed to one decimal, so 7.04 becomes 7.0.
    EXPECT_EQ(RunDiagnosis::Text({RunFindingKind::Stuck, StuckCause::NoWheelOnGround, 7.04f, 3.0f, 0.0f}),
              "车辆卡住：自 x = 7.0 m（第 3.0 秒）起 3 秒未前进，车轮全部离地，尝试提高车架或使用大轮");
}

} // namespace
} // namespace game
