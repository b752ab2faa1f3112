// Touch phases, mouse button edges and held-over releases built from a frame's events.
#include "host/input/input.hpp"

#include <gtest/gtest.h>

namespace host {
namespace {

using K = InputEvent::Kind;

TEST(Input, TouchPhasesAcrossFrames) {
    Input input;
    // Finger events make touches only while tracking is on; the end of this test shows them
    // ignored once it is off.
    input.SetTouchTracking(true);
    const InputEvent down[] = {InputEvent::Finger(K::FingerDown, 7, {10, 10}),
                               InputEvent::Finger(K::FingerMove, 7, {12, 10})};
    // All events of a frame are folded into one state per finger: the press sets the phase and the
    // move only updates the position, so one touch at (12, 10) is left.
    input.BeginFrame(down);
    ASSERT_EQ(input.Touches().size(), 1u);
    EXPECT_EQ(input.Touches()[0].phase, TouchPhase::Began); // moving in its first frame is still Began
    EXPECT_EQ(input.Touches()[0].position, (Vec2{12, 10}));

    // A finger with no event in a frame stays in the list as Stationary; it does not vanish until
    // it is lifted or cancelled.
    input.BeginFrame({});
    EXPECT_EQ(input.Touches()[0].phase, TouchPhase::Stationary);
    const InputEvent move[] = {InputEvent::Finger(K::FingerMove, 7, {20, 10})};
    input.BeginFrame(move);
    EXPECT_EQ(input.Touches()[0].phase, TouchPhase::Moved);
    const InputEvent cancel[] = {InputEvent::Finger(K::FingerCancel, 7, {20, 10})};
    input.BeginFrame(cancel);
    EXPECT_EQ(input.Touches()[0].phase, TouchPhase::Cancelled);
    // A cancelled touch is listed for one frame, so that code polling the list can see how it
    // ended, and is gone in the next.
    input.BeginFrame({});
    EXPECT_TRUE(input.Touches().empty());

    input.SetTouchTracking(false);
    const InputEvent again[] = {InputEvent::Finger(K::FingerDown, 8, {1, 1})};
    input.BeginFrame(again);
    EXPECT_TRUE(input.Touches().empty());
}

TEST(Input, AReleaseInThePressFrameIsHeldOverToTheNextFrame) {
    Input input;
    input.SetTouchTracking(true);
    const InputEvent click[] = {
        InputEvent::Mouse(K::MouseDown, {5, 5}), InputEvent::Mouse(K::MouseUp, {5, 5}),
        InputEvent::Finger(K::FingerDown, 1, {9, 9}), InputEvent::Finger(K::FingerUp, 1, {9, 9})};
    // Press and release arrive together. If both took effect now, the button would never read as
    // held, so the release waits and this frame reports only the press.
    input.BeginFrame(click);
    EXPECT_TRUE(input.MousePressedThisFrame());
    EXPECT_TRUE(input.MouseHeld());
    EXPECT_FALSE(input.MouseReleasedThisFrame());
    EXPECT_EQ(input.Touches()[0].phase, TouchPhase::Began);

    input.BeginFrame({});
    EXPECT_FALSE(input.MousePressedThisFrame());
    EXPECT_FALSE(input.MouseHeld());
    EXPECT_TRUE(input.MouseReleasedThisFrame());
    EXPECT_EQ(input.Touches()[0].phase, TouchPhase::Ended);
    // The two events are the mouse release and the finger release, though this frame was given
    // none of its own.
    ASSERT_EQ(input.FrameEvents().size(), 2u); // the held-over releases reach the GUI in this frame

    // The frame after clears what the releases did, and the quiet frames after that stay clear.
    for (int frame = 0; frame < 2; ++frame) {
        input.BeginFrame({});
        EXPECT_FALSE(input.MouseReleasedThisFrame()) << "quiet frame " << frame;
        EXPECT_TRUE(input.Touches().empty()) << "quiet frame " << frame;
        EXPECT_TRUE(input.FrameEvents().empty()) << "quiet frame " << frame;
    }
}

TEST(Input, WheelAndKeys) {
    Input input;
    const InputEvent events[] = {InputEvent::WheelBy(1.0f), InputEvent::WheelBy(0.5f),
                                 InputEvent::KeyEvent(K::KeyDown, Key::R)};
    input.BeginFrame(events);
    // The wheel steps of one frame add up: 1.0 + 0.5 = 1.5 steps, at 120 units a step, gives 180.
    EXPECT_FLOAT_EQ(input.MouseScrollY(), 180.0f);
    EXPECT_TRUE(input.KeyWentDown(Key::R));
    input.BeginFrame({});
    EXPECT_FLOAT_EQ(input.MouseScrollY(), 0.0f);
    EXPECT_FALSE(input.KeyWentDown(Key::R));
    // Going down lasts for one frame, while held lasts until a key-up event, and none was sent.
    EXPECT_TRUE(input.KeyHeld(Key::R));
}

} // namespace
} // namespace host
