// The primary pointer, the pinch and the wheel, driven by scripted frames of raw input.
#include "game/input/gesture_router.hpp"
#include "host/input/input.hpp"
#include "host/scene/scene.hpp"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace game {
namespace {

using K = host::InputEvent::Kind;
using host::InputEvent;

// The id ties a finger's move and lift to its earlier press, so a script has to repeat the same id
// from frame to frame.
InputEvent Finger(K kind, int id, float x, float y) {
    return InputEvent::Finger(kind, id, {x, y});
}
InputEvent Mouse(K kind, float x, float y) {
    return InputEvent::Mouse(kind, {x, y});
}

// The expected pinch: delta is the change in the distance between the two fingers since the
// previous frame, negative when they close, and 0 on the frame a pinch starts.
struct Pinch {
    Vec2 midpoint;
    float delta = 0.0f;
};

/// One rendered frame: its raw events, and what the router should report (nullopt: returns false).
struct Frame {
    std::string note;
    std::vector<InputEvent> events;
    // An empty value also demands that the router resets the caller's sample to a default
    // PointerSample, not merely that it returns false.
    std::optional<PointerSample> primary;
    std::optional<Pinch> pinch;
};

// Holds one input, scene and router for a whole test, so finger positions, the held mouse and a
// running pinch carry over from row to row. A row is only correct after the rows above it;
// inserting or reordering rows changes what the later ones should expect.
class GestureRouterTest : public ::testing::Test {
protected:
    // Feeds each row to the input as one frame, then asks the router for the pinch and the primary
    // pointer once each. Rows without events still count as frames, which is how held fingers and
    // delayed releases are checked.
    void RunFrames(const std::vector<Frame>& frames) {
        for (const Frame& frame : frames) {
            SCOPED_TRACE(frame.note);
            input.BeginFrame(frame.events);
            // The editor's order: pinch, wheel, then the primary pointer.
            Vec2 midpoint(-1, -1);
            // The out values start at -1, which no expectation uses, so a router that returns
            // false without writing them fails the checks for a cleared midpoint and delta.
            float delta = -1;
            const bool pinching = router.TryGetPinch(midpoint, delta);
            EXPECT_EQ(pinching, frame.pinch.has_value());
            if (frame.pinch) {
                EXPECT_EQ(midpoint, frame.pinch->midpoint);
                EXPECT_FLOAT_EQ(delta, frame.pinch->delta);
            } else {
                EXPECT_EQ(midpoint, Vec2());
                EXPECT_EQ(delta, 0.0f);
            }
            // Starts as an Up at (-1, -1) for the same reason: a sample left untouched by the
            // router can't pass for the cleared one.
            PointerSample sample(Vec2(-1, -1), PointerPhase::Up);
            const bool hasPrimary = router.TryGetPrimary(sample);
            EXPECT_EQ(hasPrimary, frame.primary.has_value());
            EXPECT_EQ(sample, frame.primary.value_or(PointerSample()));
        }
    }

    host::Input input;
    // Declared after the input it points to, so it is destroyed first. The router's teardown still
    // changes the input's touch tracking, so the input has to outlive the scene.
    host::Scene scene{"t", host::HostServices{.input = &input}};
    GestureRouter& router = scene.CreateObject("Router").AddComponent<GestureRouter>();
};

/// A sample of the mouse.
PointerSample At(float x, float y, PointerPhase phase) {
    return PointerSample(Vec2(x, y), phase);
}

/// A sample of a finger.
PointerSample Touch(float x, float y, PointerPhase phase) {
    // The third argument marks the sample as coming from touch; At leaves it out for the mouse.
    return PointerSample(Vec2(x, y), phase, true);
}

constexpr auto Down = PointerPhase::Down;
constexpr auto Move = PointerPhase::Move;
constexpr auto Up = PointerPhase::Up;

// A press and a move in the same frame fold into a single Down at the latest position, (12, 22)
// rather than (10, 20). After that a held finger reports Move every frame, even with no events,
// until one Up.
TEST_F(GestureRouterTest, OneFingerGoesDownMovesAndLifts) {
    RunFrames({
        {"began and moved in one frame is Down",
         {Finger(K::FingerDown, 1, 10, 20), Finger(K::FingerMove, 1, 12, 22)},
         Touch(12, 22, Down),
         {}},
        {"still finger is Move", {}, Touch(12, 22, Move), {}},
        {"still again", {}, Touch(12, 22, Move), {}},
        {"moved", {Finger(K::FingerMove, 1, 30, 40)}, Touch(30, 40, Move), {}},
        {"lifted is Up once", {Finger(K::FingerUp, 1, 30, 40)}, Touch(30, 40, Up), {}},
        {"then nothing", {}, std::nullopt, {}},
        {"a cancelled touch is an Up too", {Finger(K::FingerDown, 2, 5, 5)}, Touch(5, 5, Down), {}},
        {"cancel", {Finger(K::FingerCancel, 2, 6, 6)}, Touch(6, 6, Up), {}},
        {"gone", {}, std::nullopt, {}},
    });
}

// Unlike a press followed by a move, a press followed by a lift keeps the two positions apart:
// Down is at (10, 10) and the delayed Up at the release point (11, 10). The mouse follows the same
// rule.
TEST_F(GestureRouterTest, ATapInsideOneFrameStillGivesDownThenUp) {
    // The release of a quick tap reaches the router a frame late, so a tool always sees the press first.
    RunFrames({
        {"finger down and up in one frame",
         {Finger(K::FingerDown, 1, 10, 10), Finger(K::FingerUp, 1, 11, 10)},
         Touch(10, 10, Down),
         {}},
        {"its Up comes next frame", {}, Touch(11, 10, Up), {}},
        {"then nothing", {}, std::nullopt, {}},
        {"click in one frame",
         {Mouse(K::MouseDown, 40, 50), Mouse(K::MouseUp, 41, 50)},
         At(40, 50, Down),
         {}},
        {"its Up comes next frame", {}, At(41, 50, Up), {}},
        {"mouse idle", {}, std::nullopt, {}},
    });
}

// While one finger is down the mouse is tracked but not reported, and the frame of the lift still
// belongs to the finger. The mouse then comes back as a Move at (600, 600), so its Down is never
// seen and a consumer must cope with a Move that has no press before it.
TEST_F(GestureRouterTest, OneTouchWinsOverTheMouse) {
    RunFrames({
        {"mouse pressed with a finger",
         {Mouse(K::MouseDown, 500, 500), Finger(K::FingerDown, 1, 10, 10)},
         Touch(10, 10, Down),
         {}},
        {"mouse held, finger held", {Mouse(K::MouseMove, 600, 600)}, Touch(10, 10, Move), {}},
        {"finger lifts", {Finger(K::FingerUp, 1, 10, 10)}, Touch(10, 10, Up), {}},
        {"the held mouse is read again", {}, At(600, 600, Move), {}},
        {"mouse released", {Mouse(K::MouseUp, 610, 600)}, At(610, 600, Up), {}},
        {"mouse idle", {}, std::nullopt, {}},
    });
}

// Spreading moves finger 2 from x 200 to 250 with finger 1 at 100: the distance goes from 100 to
// 150, giving delta 50 and midpoint 175. Closing moves finger 1 to 130, so the distance is 120 and
// the delta -30. A lifted finger still counts in its last frame, which keeps the pinch alive with
// delta 0 for that one frame.
TEST_F(GestureRouterTest, TwoFingersPinchAndGiveNoPrimaryFromTouches) {
    RunFrames({
        {"first finger", {Finger(K::FingerDown, 1, 100, 100)}, Touch(100, 100, Down), {}},
        {"second finger: pinch starts at 0, the stroke gets no Up",
         {Finger(K::FingerDown, 2, 200, 100)},
         std::nullopt,
         Pinch{{150, 100}, 0}},
        {"spread", {Finger(K::FingerMove, 2, 250, 100)}, std::nullopt, Pinch{{175, 100}, 50}},
        {"close", {Finger(K::FingerMove, 1, 130, 100)}, std::nullopt, Pinch{{190, 100}, -30}},
        {"the mouse still drives the pointer",
         {Mouse(K::MouseDown, 7, 8)},
         At(7, 8, Down),
         Pinch{{190, 100}, 0}},
        {"mouse up", {Mouse(K::MouseUp, 7, 8)}, At(7, 8, Up), Pinch{{190, 100}, 0}},
        {"one finger lifts: both still listed this frame",
         {Finger(K::FingerUp, 2, 250, 100)},
         std::nullopt,
         Pinch{{190, 100}, 0}},
        {"the remaining finger is a Move, not a Down", {}, Touch(130, 100, Move), {}},
    });
}

// The third finger still counts in the frame it lifts, so the pinch returns one frame later. In
// that frame finger 2 jumps from x 120 to 200, yet the delta is 0 because a new pinch has no
// earlier distance to compare with; the next move to 190 gives -10.
TEST_F(GestureRouterTest, ThreeFingersEndThePinchAndTwoStartAFreshOne) {
    RunFrames({
        {"two down",
         {Finger(K::FingerDown, 1, 0, 0), Finger(K::FingerDown, 2, 100, 0)},
         std::nullopt,
         Pinch{{50, 0}, 0}},
        {"spread", {Finger(K::FingerMove, 2, 120, 0)}, std::nullopt, Pinch{{60, 0}, 20}},
        {"third finger", {Finger(K::FingerDown, 3, 50, 50)}, std::nullopt, {}},
        {"third lifts", {Finger(K::FingerUp, 3, 50, 50)}, std::nullopt, {}},
        {"back to two: a new pinch reports 0 first",
         {Finger(K::FingerMove, 2, 200, 0)},
         std::nullopt,
         Pinch{{100, 0}, 0}},
        {"then the change since the last frame",
         {Finger(K::FingerMove, 2, 190, 0)},
         std::nullopt,
         Pinch{{95, 0}, -10}},
    });
}

TEST_F(GestureRouterTest, NoTouchNoMouseGivesTheClearedSampleAndNoScroll) {
    // Set before the first frame, so the mouse press in the first row finds no mouse and gives no
    // primary sample. Touch is unaffected: the second row still pinches.
    input.SetDevices(/*mouse=*/false, /*keyboard=*/false);
    RunFrames({
        {"mouse events without a mouse",
         {Mouse(K::MouseDown, 3, 4), InputEvent::WheelBy(1)},
         std::nullopt,
         {}},
        {"two fingers without a mouse: no primary at all",
         {Finger(K::FingerDown, 1, 0, 0), Finger(K::FingerDown, 2, 10, 0)},
         std::nullopt,
         Pinch{{5, 0}, 0}},
    });
    EXPECT_EQ(router.MouseScroll(), 0.0f);
}

// The reading belongs to the current frame alone: each BeginFrame replaces the previous value,
// fractions pass through unrounded, and a frame without wheel events reads 0.
TEST_F(GestureRouterTest, WheelReadsInNotches) {
    const InputEvent one[] = {InputEvent::WheelBy(1)};
    input.BeginFrame(one);
    EXPECT_EQ(router.MouseScroll(), 1.0f);
    const InputEvent back[] = {InputEvent::WheelBy(-1)};
    input.BeginFrame(back);
    EXPECT_EQ(router.MouseScroll(), -1.0f);
    const InputEvent fraction[] = {InputEvent::WheelBy(-0.25f)};
    input.BeginFrame(fraction);
    EXPECT_EQ(router.MouseScroll(), -0.25f);
    input.BeginFrame({});
    EXPECT_EQ(router.MouseScroll(), 0.0f);
}

// Builds its own input instead of using the fixture, because it has to look at touch tracking
// before the router exists and after its scene is gone. Tracking follows the component's enabled
// state, not just its lifetime.
TEST(GestureRouter, TouchTrackingFollowsTheComponent) {
    host::Input input;
    {
        host::Scene scene("t", host::HostServices{.input = &input});
        EXPECT_FALSE(input.TouchTracking());
        GestureRouter& router = scene.CreateObject("Router").AddComponent<GestureRouter>();
        EXPECT_TRUE(input.TouchTracking());
        router.SetEnabled(false);
        EXPECT_FALSE(input.TouchTracking());
        router.SetEnabled(true);
        EXPECT_TRUE(input.TouchTracking());
    }
    EXPECT_FALSE(input.TouchTracking()); // torn down with its scene
}

} // namespace
} // namespace game
