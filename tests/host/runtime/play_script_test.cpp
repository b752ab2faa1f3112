// Scripted play: the script's lines as the parser reads them, and a run that presses, drags, pinches and
// checks what is on screen through the game's own frame stepper.
#include "host/log/log.hpp"
#include "host/platform/null_platform.hpp"
#include "host/runtime/frame_stepper.hpp"
#include "host/runtime/play_script.hpp"
#include "host/runtime/play_script_runner.hpp"

#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace host {
namespace {

TEST(PlayScriptParse, ReadsEveryCommand) {
    const auto parsed = ParsePlayScript("# a comment\n"
                                        "wait 3\n"
                                        "\n"
                                        "tap 10 20\r\n"
                                        "drag 1 2 3.5 4 5\n"
                                        "touch-tap 7 8\n"
                                        "touch-drag 1 1 2 2 1\n"
                                        "pinch 100 50 40 80 6\n"
                                        "wheel -2\n"
                                        "key r\n"
                                        "press 进入造车  ▶\n"
                                        "expect 工程分 \n"
                                        "screenshot a.png\n"
                                        "dump gui.json\n"
                                        "focus-lost\n"
                                        "absent 设置");
    ASSERT_TRUE(parsed.script) << parsed.error;
    const auto& c = parsed.script->commands;
    // Sixteen lines less one comment and one blank leave fourteen commands. This is an assert
    // because the checks below index up to c[13].
    ASSERT_EQ(c.size(), 14u);
    using K = PlayCommand::Kind;
    EXPECT_EQ(c[0].kind, K::Wait);
    EXPECT_EQ(c[0].count, 3);
    EXPECT_EQ(c[0].line, 2);
    EXPECT_EQ(c[1].kind, K::Tap);
    EXPECT_EQ(c[1].a, (Vec2{10.0f, 20.0f}));
    EXPECT_EQ(c[1].line, 4);
    EXPECT_EQ(c[2].kind, K::Drag);
    EXPECT_EQ(c[2].b, (Vec2{3.5f, 4.0f}));
    EXPECT_EQ(c[2].count, 5);
    EXPECT_EQ(c[3].kind, K::TouchTap);
    EXPECT_EQ(c[4].kind, K::TouchDrag);
    EXPECT_EQ(c[5].kind, K::Pinch);
    // A pinch gives its centre first, so in "100 50 40 80 6" the spread goes from 40 to 80.
    EXPECT_EQ(c[5].from, 40.0f);
    EXPECT_EQ(c[5].to, 80.0f);
    EXPECT_EQ(c[6].from, -2.0f);
    EXPECT_EQ(c[7].key, Key::R);
    // The text is the rest of the line, inner and trailing spaces included.
    EXPECT_EQ(c[8].text, "进入造车  ▶");
    EXPECT_EQ(c[9].text, "工程分 ");
    EXPECT_EQ(c[10].text, "a.png");
    EXPECT_EQ(c[11].kind, K::Dump);
    EXPECT_EQ(c[11].line, 14);
    EXPECT_EQ(c[12].kind, K::FocusLost);
    EXPECT_EQ(c[13].kind, K::Absent);
    EXPECT_EQ(c[13].text, "设置");
}

TEST(PlayScriptParse, BadLinesNameTheirNumberAndReason) {
    // Each error is only the start of the expected message. The numeric cases show that parsing as
    // a float is not enough: nan and 1e30 are refused as coordinates, zero as a drag's count and
    // -3 as a pinch's spread. A lone space after press still counts as no text, and the last case
    // begins with the three UTF-8 byte order mark bytes.
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"wait\n", "line 1: wait needs"},
        {"wait 1\nwait -1", "line 2: wait needs"},
        {"tap 10", "line 1: tap needs a point"},
        {"tap 10 nan", "line 1: tap needs a point"},
        {"tap 10 1e30", "line 1: tap needs a point"},
        {"drag 1 2 3 4 0", "line 1: drag needs"},
        {"pinch 1 2 -3 4 5", "line 1: pinch needs"},
        {"key F13", "line 1: key needs a key name"},
        {"press", "line 1: press needs a text"},
        {"press ", "line 1: press needs a text"},
        {"screenshot shot.bmp", "line 1: screenshot needs a file name ending in .png"},
        {"# ok\n\njump 1 2", "line 3: unknown command \"jump\""},
        {"\xEF\xBB\xBFwait 1", "line 1: a byte order mark"},
    };
    for (const auto& c : cases) {
        const auto parsed = ParsePlayScript(c.text);
        EXPECT_FALSE(parsed.script) << c.text;
        // Searching backwards from position 0 can only match at the very start, so a result of 0
        // means the message begins with the expected text.
        EXPECT_EQ(parsed.error.rfind(c.error, 0), 0u) << c.text << " gave " << parsed.error;
    }
}

// A screen with one button that counts its presses, and a record of the pointer it saw.
class Panel : public Component {
public:
    int presses = 0;
    std::vector<std::string> pointer;
    int mostFingers = 0;

protected:
    void Start() override { Host().input->SetTouchTracking(true); }
    void Update() override {
        const Input& input = *Host().input;
        if (input.MousePressedThisFrame())
            pointer.push_back("down");
        if (input.MouseReleasedThisFrame())
            pointer.push_back("up");
        // The highest count over all frames is kept, because the fingers may be up again by the
        // time a test looks.
        mostFingers = std::max(mostFingers, static_cast<int>(input.Touches().size()));
    }
    void OnGui() override {
        Gui& gui = *Host().gui;
        gui.Label({10, 10, 200, 30}, "工程分 12", gui.Skin().label);
        // The button covers x 100 to 220 and y 100 to 140, so a tap at 160 120 hits its centre
        // while 5 5 misses it.
        if (gui.Button({100, 100, 120, 40}, "开始", gui.Skin().button))
            ++presses;
    }
};

class PlayScriptRun : public ::testing::Test {
protected:
    void SetUp() override {
        // The builder runs when the scene starts, so panel stays null until Start below succeeds.
        // The scene owns the component; the fixture only borrows the pointer.
        scenes.Register("Panel",
                        [this](Scene& s) { panel = &s.CreateObject("Panel").AddComponent<Panel>(); });
        ASSERT_TRUE(stepper.Start("Panel"));
    }
    // Each call makes a new runner over the same stepper, so the frame count, the panel's presses
    // and the text in err carry over from one call to the next within a test.
    int Play(const std::string& text) {
        const auto parsed = ParsePlayScript(text);
        EXPECT_TRUE(parsed.script) << parsed.error;
        PlayScriptRunner runner(stepper);
        return runner.Run(*parsed.script, err);
    }

    NullPlatform platform{{640, 360}};
    SceneLoader scenes;
    Log quiet{[](std::string_view) {}};
    Resources resources{{}};
    // Members are built in declaration order and destroyed in reverse, so everything handed to the
    // stepper must stay declared above it.
    FrameStepper stepper{platform, scenes, quiet, resources};
    Panel* panel = nullptr;
    std::ostringstream err;
};

TEST_F(PlayScriptRun, PressesAndTapsLandOnTheButtonAndFramesAddUp) {
    EXPECT_EQ(Play("press 开始\nexpect 工程分\ntap 160 120\ntap 5 5\nwait 4"), PlayScriptRunner::Finished);
    // The press and the tap at 160 120 count; the tap at 5 5 lands outside the button.
    EXPECT_EQ(panel->presses, 2);
    // The first frame, two frames per press or tap, then the wait.
    EXPECT_EQ(stepper.FrameIndex(), 1 + 2 + 2 + 2 + 4);
    // The missed tap is recorded too, since the panel reads the mouse from the input and not from
    // the button.
    EXPECT_EQ(panel->pointer, (std::vector<std::string>{"down", "up", "down", "up", "down", "up"}));
}

TEST_F(PlayScriptRun, ADragHoldsTheMouseAndAPinchPutsTwoFingersDown) {
    EXPECT_EQ(Play("drag 10 10 200 200 5\npinch 320 180 40 120 4"), PlayScriptRunner::Finished);
    // One down and one up for the whole drag shows that the button was held between its ends, and
    // that the pinch did not pass for a mouse press.
    EXPECT_EQ(panel->pointer, (std::vector<std::string>{"down", "up"}));
    EXPECT_EQ(panel->mostFingers, 2);
    // A drag or pinch takes two frames more than its count: 5 gives 7 and 4 gives 6, after the one
    // frame from the start.
    EXPECT_EQ(stepper.FrameIndex(), 1 + 7 + 6);
}

TEST_F(PlayScriptRun, WhatIsNotOnScreenStopsTheRunNamingTheLineAndTheTexts) {
    EXPECT_EQ(Play("wait 1\npress 继续"), PlayScriptRunner::NotOnScreen);
    EXPECT_NE(err.str().find("script line 2: press found nothing showing \"继续\""), std::string::npos);
    EXPECT_NE(err.str().find("\"开始\" (button)"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("\"工程分 12\" (label)"), std::string::npos);
    err.str("");
    // press wants the exact text; expect a part of it.
    EXPECT_EQ(Play("press 工程分"), PlayScriptRunner::NotOnScreen);
    EXPECT_EQ(Play("expect 工程分"), PlayScriptRunner::Finished);
    // A press that finds no match must not click anything, even though the button was on screen
    // both times.
    EXPECT_EQ(panel->presses, 0);
}

TEST(GuiRecordsJson, EscapesTextsAndListsEveryElement) {
    const std::vector<GuiDrawRecord> records{
        {GuiElementKind::Button, {1, 2, 3, 4}, "say \"hi\"\n", "button"},
        {GuiElementKind::Texture, {0, 0, 8, 8}, "Icon", ""},
    };
    const std::string json = GuiRecordsJson(records);
    // The raw string holds the backslashes literally, so the quotes and the newline in the text
    // must come out as two-character escapes. Coordinates are written with two decimals.
    EXPECT_NE(json.find(R"({"kind":"button","text":"say \"hi\"\n","rect":{"x":1.00,"y":2.00,"width":3.00,)"
                        R"("height":4.00},"style":"button"})"),
              std::string::npos)
        << json;
    EXPECT_NE(json.find(R"("kind":"texture","text":"Icon")"), std::string::npos);
}

} // namespace
} // namespace host
