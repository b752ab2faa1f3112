// Presses: the topmost control takes them, a button fires once per press whatever the number of
// passes, and hover, stray presses and extra fingers never fire anything.
#include "host/gui/gui_fixture.hpp"

#include <gtest/gtest.h>

namespace host {
namespace {

using testing::GuiRig;
using testing::RecordingDevice;
using K = InputEvent::Kind;

// Feeds pointer events to the GUI frame by frame and counts how often buttons report a press. Each
// test puts its controls and counters in the probe's onGui, runs an idle frame so the controls are
// known, then sends events through Frame or the driver's PressAt and Press. Because onGui runs in
// several passes per frame, a counter also exposes a button that fires more than once. Draw order
// matters throughout: a control declared later lies above an earlier one.
class GuiPressTest : public ::testing::Test {
protected:
    // Keeps just the current frame's draws, so the tests that look at draws.at(0) see the button's
    // present background.
    GuiPressTest() : rig(device) { rig.driver->ClearEachFrame(device, {}); }

    // Raw input events take screen positions, while controls are laid out in GUI coordinates;
    // PressAt is given GUI coordinates directly.
    Vec2 Screen(float x, float y) const { return rig.driver->ToScreen({x, y}); }
    void Frame(std::vector<InputEvent> events) { rig.driver->RunFrame(events); }

    RecordingDevice device{{400, 300}};
    GuiRig rig;
};

struct OverlapCase {
    const char* name;
    Vec2 press;
    int underFires;
    int overFires;
};

// A button (0,0)-(100,50), then drawn after it something covering its right half.
TEST_F(GuiPressTest, TheTopmostControlTakesThePress) {
    for (bool overIsButton : {false, true}) {
        // The second control spans x 50 to 150, so x 75 lies on both and x 25 on the first alone.
        // A plain box fires nothing but still keeps the press from the button below.
        const OverlapCase cases[] = {
            {"uncovered half", {25, 25}, 1, 0},
            {"covered half", {75, 25}, 0, overIsButton ? 1 : 0},
            {"outside both", {300, 200}, 0, 0},
        };
        for (const OverlapCase& c : cases) {
            int under = 0, over = 0;
            rig.probe->onGui = [&](Gui& gui) {
                if (gui.Button({0, 0, 100, 50}, "下", gui.Skin().button))
                    ++under;
                if (overIsButton) {
                    if (gui.Button({50, 0, 100, 50}, "上", gui.Skin().button))
                        ++over;
                } else {
                    gui.Box({50, 0, 100, 50}, gui.Skin().box);
                }
            };
            // The lower button must answer before the control above it is declared in the same
            // pass, so what covers it has to be known from an earlier one. This idle frame
            // provides that.
            Frame({});
            rig.driver->PressAt(c.press);
            SCOPED_TRACE(std::string(c.name) + (overIsButton ? " / button over" : " / box over"));
            EXPECT_EQ(under, c.underFires);
            EXPECT_EQ(over, c.overFires);
        }
    }
}

// A 30 x 30 button at (100, 100) with a 44-pixel touch target, and a box to its right drawn after it.
TEST_F(GuiPressTest, AFingerThatJustMissesASmallButtonStillPressesIt) {
    struct Case {
        const char* name;
        Vec2 press;
        bool touch;
        float minimum;
        int fires;
    };
    // The target of 44 exceeds the button's 30 by 14, so a finger's reach grows by 7 on each side,
    // to 93 through 137. A press at y 94 is inside and one at 90 is not. At x 133 the point is
    // within reach, but the box beside it was hit directly and takes the press.
    const Case cases[] = {
        {"finger on it", {115, 115}, true, 44, 1},
        {"finger 6 px above", {115, 94}, true, 44, 1},
        {"finger 6 px above, no target size", {115, 94}, true, 0, 0},
        {"mouse 6 px above", {115, 94}, false, 44, 0},
        {"finger 10 px above: out of reach", {115, 90}, true, 44, 0},
        {"finger on the box beside it", {133, 115}, true, 44, 0},
    };
    for (const Case& c : cases) {
        int fires = 0;
        // The setting stays on the GUI between cases, so each case sets its own; 0 leaves just the
        // button's own rectangle.
        rig.gui.SetMinimumTouchTarget(c.minimum);
        rig.probe->onGui = [&](Gui& gui) {
            if (gui.Button({100, 100, 30, 30}, "×", gui.Skin().button))
                ++fires;
            gui.Box({131, 90, 60, 50}, gui.Skin().box);
        };
        Frame({});
        rig.driver->PressAt(c.press, c.touch);
        EXPECT_EQ(fires, c.fires) << c.name;
    }
}

// Small buttons sit on panels: a finger that just misses one lands on its panel, which must not swallow
// the press; a button the panel covers stays out of a finger's reach.
TEST_F(GuiPressTest, AFingerThatMissesASmallButtonOnAPanelPressesItButNothingBeneathThePanel) {
    struct Case {
        const char* name;
        Vec2 press;
        int onPanel;
        int beneath;
    };
    // The button on the panel reaches from 93 to 137 on both axes. The covered one is 32 wide and
    // reaches x 54 to 98, so x 94 is within both reaches and on neither button: the one above the
    // panel must win. At x 65 the press is left of the panel, which starts at 80, and hits the
    // lower button itself.
    const Case cases[] = {
        {"6 px above the button on the panel", {115, 94}, 1, 0},
        {"6 px left of it, in the covered button's reach too", {94, 115}, 1, 0},
        {"on the panel, out of reach", {170, 170}, 0, 0},
        {"on the covered button's uncovered part", {65, 115}, 0, 1},
    };
    for (const Case& c : cases) {
        int onPanel = 0, beneath = 0;
        rig.gui.SetMinimumTouchTarget(44);
        rig.probe->onGui = [&](Gui& gui) {
            if (gui.Button({60, 100, 32, 30}, "下", gui.Skin().button))
                ++beneath;
            gui.Box({80, 80, 120, 120}, gui.Skin().box);
            if (gui.Button({100, 100, 30, 30}, "×", gui.Skin().button))
                ++onPanel;
        };
        Frame({});
        rig.driver->PressAt(c.press, /*touch=*/true);
        EXPECT_EQ(onPanel, c.onPanel) << c.name;
        EXPECT_EQ(beneath, c.beneath) << c.name;
    }
}

TEST_F(GuiPressTest, AModalCardDrawnLastBlocksEverythingBeneath) {
    bool modal = false;
    int behind = 0, confirm = 0;
    rig.probe->onGui = [&](Gui& gui) {
        if (gui.Button({10, 10, 80, 40}, "选择测试", gui.Skin().button))
            ++behind;
        // Until the flag is set the pass ends here, so the same lambda serves both states of the
        // screen.
        if (!modal)
            return;
        gui.Box({0, 0, 400, 300}, gui.Skin().box); // the dimming backdrop
        gui.Box({100, 100, 200, 100}, gui.Skin().box);
        if (gui.Button({120, 150, 160, 40}, "完成", gui.Skin().button))
            ++confirm;
    };
    Frame({});
    ASSERT_TRUE(rig.driver->Press("选择测试"));
    EXPECT_EQ(behind, 1);
    modal = true;
    // Lets the modal controls be declared once before a press has to be resolved against them.
    Frame({});
    // This point is inside the button behind, which now lies under the backdrop.
    rig.driver->PressAt({50, 30});
    rig.driver->PressAt({110, 110}); // on the card, off its button
    EXPECT_EQ(behind, 1);
    EXPECT_EQ(confirm, 0);
    ASSERT_TRUE(rig.driver->Press("完成"));
    EXPECT_EQ(confirm, 1);
}

// A veil over a card, chips over a top bar, a back button under a prompt's backdrop: paint only.
TEST_F(GuiPressTest, APassThroughBoxDrawsButLeavesPressesAndHoverToWhatIsBeneath) {
    GuiStyle style = rig.gui.Skin().button;
    int fired = 0;
    rig.probe->onGui = [&](Gui& gui) {
        if (gui.Button({0, 0, 100, 50}, "← 选关", style))
            ++fired;
        // Drawn after the button and over the whole device, so an ordinary box here would take
        // both the hover and the presses.
        gui.Box({0, 0, 400, 300}, "veil", gui.Skin().box, BoxPresses::PassThrough);
    };
    Frame({});
    const auto records = rig.gui.LastPaintRecords();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].kind, GuiElementKind::Box);
    EXPECT_FALSE(rig.gui.IsOverControl({200, 200})) << "it is no control";
    Frame({InputEvent::Mouse(K::MouseMove, Screen(50, 25))});
    // The button is declared first, so its background is the frame's first draw.
    EXPECT_EQ(device.draws.at(0).texture, style.hover.background.get());
    rig.driver->PressAt({50, 25});
    rig.driver->PressAt({50, 25}, /*touch=*/true);
    // One from the mouse press and one from the touch.
    EXPECT_EQ(fired, 2);
}

TEST_F(GuiPressTest, APanelThatAppearsWhileHeldTakesTheRelease) {
    bool cover = false;
    int fired = 0;
    rig.probe->onGui = [&](Gui& gui) {
        if (gui.Button({0, 0, 100, 50}, "按钮", gui.Skin().button))
            ++fired;
        if (cover)
            gui.Box({0, 0, 200, 200}, gui.Skin().box);
    };
    Frame({});
    Frame({InputEvent::Mouse(K::MouseDown, Screen(20, 20))});
    cover = true;
    // The panel must be declared in a frame of its own before the release. The button was on top
    // when pressed, but it must still be on top at the release to fire.
    Frame({});
    Frame({InputEvent::Mouse(K::MouseUp, Screen(20, 20))});
    EXPECT_EQ(fired, 0);
}

TEST_F(GuiPressTest, AButtonFiresOnceInOnePointerPassPerPress) {
    int fired = 0, firedInPaint = 0, passes = 0;
    rig.probe->onGui = [&](Gui& gui) {
        ++passes;
        if (gui.Button({100, 100, 100, 50}, "发车测试  ▶", gui.Skin().button)) {
            ++fired;
            // Actions belong to the pass that handles the pointer; this counts any that would fire
            // while painting.
            firedInPaint += gui.IsPaintPass() ? 1 : 0;
        }
    };
    const Vec2 on = Screen(150, 125);
    Frame({});
    // Moves surround the button changes in these frames, so each frame carries several events and
    // the button is asked repeatedly about the same press.
    Frame({InputEvent::Mouse(K::MouseMove, on), InputEvent::Mouse(K::MouseDown, on),
           InputEvent::Mouse(K::MouseMove, on)});
    Frame({InputEvent::Mouse(K::MouseMove, on)});
    // The release is followed by a new press elsewhere in the same frame, which must neither
    // cancel the first press nor fire it again.
    Frame({InputEvent::Mouse(K::MouseMove, on), InputEvent::Mouse(K::MouseUp, on),
           InputEvent::Mouse(K::MouseMove, on), InputEvent::Mouse(K::MouseDown, Screen(5, 5))});
    Frame({InputEvent::Mouse(K::MouseUp, Screen(5, 5))});
    Frame({});
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(firedInPaint, 0);
    // Six frames have run so far, so more than six calls means that some frame had more than one
    // pass.
    EXPECT_GT(passes, 6); // several passes per frame did run

    // Down and up inside one frame: the release is held over to the next frame and fires there.
    Frame({InputEvent::Mouse(K::MouseDown, on), InputEvent::Mouse(K::MouseUp, on)});
    EXPECT_EQ(fired, 1);
    Frame({});
    EXPECT_EQ(fired, 2);
}

struct StrayCase {
    const char* name;
    // One inner list of events per frame, played in order.
    std::vector<std::vector<InputEvent>> frames;
};

TEST_F(GuiPressTest, HoverStrayPressesAndExtraFingersNeverFire) {
    int fired = 0;
    rig.probe->onGui = [&](Gui& gui) {
        if (gui.Button({100, 100, 100, 50}, "按钮", gui.Skin().button))
            ++fired;
    };
    const Vec2 on = Screen(150, 125);
    const Vec2 off = Screen(20, 20);
    // Each case that presses something also releases or cancels it, so the next one starts with
    // nothing held. In the last two, the finger that went down first owns the pointer until it
    // lifts; a later finger or mouse click is ignored.
    const StrayCase cases[] = {
        {"hover only", {{InputEvent::Mouse(K::MouseMove, on)}, {InputEvent::Mouse(K::MouseMove, on)}}},
        {"pressed elsewhere, released on it",
         {{InputEvent::Mouse(K::MouseDown, off)},
          {InputEvent::Mouse(K::MouseMove, on)},
          {InputEvent::Mouse(K::MouseUp, on)}}},
        {"pressed on it, released elsewhere",
         {{InputEvent::Mouse(K::MouseDown, on)}, {InputEvent::Mouse(K::MouseUp, off)}}},
        {"finger cancelled",
         {{InputEvent::Finger(K::FingerDown, 7, on)}, {InputEvent::Finger(K::FingerCancel, 7, on)}}},
        {"second finger while the first is down elsewhere",
         {{InputEvent::Finger(K::FingerDown, 1, off)},
          {InputEvent::Finger(K::FingerDown, 2, on)},
          {InputEvent::Finger(K::FingerUp, 2, on)},
          {InputEvent::Finger(K::FingerUp, 1, off)}}},
        {"mouse click while a finger is down elsewhere",
         {{InputEvent::Finger(K::FingerDown, 3, off)},
          {InputEvent::Mouse(K::MouseDown, on)},
          {InputEvent::Mouse(K::MouseUp, on)},
          {InputEvent::Finger(K::FingerUp, 3, off)}}},
    };
    for (const StrayCase& c : cases) {
        SCOPED_TRACE(c.name);
        Frame({});
        for (const auto& events : c.frames)
            Frame(events);
        // Gives a release held over from the last list a frame in which it would fire, before the
        // count is checked.
        Frame({});
        // The counter is not reset between cases, so it must stay at zero through the whole table.
        EXPECT_EQ(fired, 0);
    }
    // An ordinary press must still work afterwards, which shows that the zeros came from ignored
    // input and not from a stuck pointer.
    rig.driver->PressAt({150, 125}, /*touch=*/true);
    EXPECT_EQ(fired, 1);
}

TEST_F(GuiPressTest, HoverShowsForTheMouseOnlyAndPressedShowsActive) {
    GuiStyle style = rig.gui.Skin().button;
    // The style copy shares ownership of these textures, so the raw pointers stay valid for the
    // comparisons.
    const Texture2D* normal = style.normal.background.get();
    const Texture2D* hover = style.hover.background.get();
    const Texture2D* active = style.active.background.get();
    rig.probe->onGui = [&](Gui& gui) {
        // Without text the button's first draw is its background, which is what the checks below
        // identify.
        gui.Button({100, 100, 100, 50}, {}, style);
        gui.Box({150, 100, 50, 50}, gui.Skin().none); // covers the right half
    };
    auto background = [&] { return device.draws.at(0).texture; };
    const Vec2 on = Screen(120, 125);
    Frame({});
    EXPECT_EQ(background(), normal);
    Frame({InputEvent::Mouse(K::MouseMove, on)});
    EXPECT_EQ(background(), hover);
    // x 170 is inside both the button and the box above it.
    Frame({InputEvent::Mouse(K::MouseMove, Screen(170, 125))});
    EXPECT_EQ(background(), normal) << "the box over it takes the hover too";
    Frame({InputEvent::Finger(K::FingerDown, 1, on)});
    EXPECT_EQ(background(), active);
    Frame({InputEvent::Finger(K::FingerUp, 1, on)});
    EXPECT_EQ(background(), normal) << "a lifted finger leaves no hover";
}

} // namespace
} // namespace host
