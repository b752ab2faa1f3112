// The loop headless: fixed steps before updates, scene switches at the end of the frame, scripted input,
// and the poses between fixed steps only on drawn frames.
#include "host/physics/box_collider_2d.hpp"
#include "host/physics/rigidbody_2d.hpp"
#include "host/platform/null_platform.hpp"
#include "host/render/camera.hpp"
#include "host/runtime/frame_stepper.hpp"
#include "host/runtime/runtime.hpp"
#include "host/sdl/sdl_platforms.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace host {
namespace {

class Probe : public Component {
public:
    Probe(std::vector<std::string>& log, std::string tag) : _log(log), _tag(std::move(tag)) {}
    std::string switchTo;

protected:
    void Start() override { _log.push_back(_tag + ":Start"); }
    void FixedUpdate() override { _log.push_back(_tag + ":Fixed"); }
    void Update() override {
        _log.push_back(_tag + ":Update");
        if (Host().input->KeyWentDown(Key::R))
            _log.push_back(_tag + ":R");
        if (!switchTo.empty()) {
            Host().loader->Load(switchTo);
            switchTo.clear();
        }
    }
    void OnDestroy() override { _log.push_back(_tag + ":Destroy"); }

private:
    std::vector<std::string>& _log;
    std::string _tag;
};

class RuntimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        platform = CreateHeadlessPlatform({320, 200}, error);
        ASSERT_TRUE(platform) << error;
        scenes.Register("A", [this](Scene& s) {
            s.CreateObject("ControllerA").AddComponent<Probe>(log, "A").switchTo = "B";
        });
        scenes.Register("B",
                        [this](Scene& s) { s.CreateObject("ControllerB").AddComponent<Probe>(log, "B"); });
    }

    std::unique_ptr<Platform> platform;
    SceneLoader scenes;
    Log quiet{[](std::string_view) {}};
    Resources resources{{}};
    std::vector<std::string> log;
};

TEST_F(RuntimeTest, SceneSwitchTakesEffectAtTheEndOfTheFrame) {
    Runtime runtime(*platform, scenes, quiet, resources);
    ASSERT_TRUE(runtime.Start("A"));
    EXPECT_FALSE(runtime.Start("Missing"));
    runtime.GetTime().SetFixedDeltaTime(1.0f / 60.0f);
    runtime.RunFrame();
    // Frame 1 of scene A: one fixed step (1/60 s frames), then the update that asks for B; A is torn
    // down before B's controller starts (ahead of B's first GUI pass in the same frame), and B's steps
    // and updates run from the next frame.
    EXPECT_EQ(log, (std::vector<std::string>{"A:Start", "A:Fixed", "A:Update", "A:Destroy", "B:Start"}));
    EXPECT_EQ(runtime.CurrentScene()->Name(), "B");
    log.clear();
    runtime.RunFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"B:Fixed", "B:Update"}));
}

// Paints the main camera's clear colour in its Start, as scene controllers do.
class ClearColourOnStart : public Component {
protected:
    void Start() override {
        if (Camera* camera = Camera::Main(GetScene()))
            camera->SetBackgroundColor({1.0f, 0.0f, 0.0f, 1.0f});
    }
};

TEST_F(RuntimeTest, AScenesFirstDrawnFrameShowsWhatItsStartSetUp) {
    scenes.Register("Red", [](Scene& s) {
        s.CreateObject("Main Camera").AddComponent<Camera>();
        s.CreateObject("Controller").AddComponent<ClearColourOnStart>();
    });
    scenes.Register("Go", [this](Scene& s) {
        s.CreateObject("Controller").AddComponent<Probe>(log, "Go").switchTo = "Red";
    });
    Runtime runtime(*platform, scenes, quiet, resources);
    ASSERT_TRUE(runtime.Start("Go"));
    Image frame;
    runtime.RunFrame(&frame); // the update asks for Red, which is built and drawn in this frame
    ASSERT_EQ(runtime.CurrentScene()->Name(), "Red");
    ASSERT_GT(frame.width, 0);
    EXPECT_EQ(frame.rgba[0], 255);
    EXPECT_EQ(frame.rgba[1], 0);
    EXPECT_EQ(frame.rgba[2], 0);
}

TEST_F(RuntimeTest, ScriptedKeysArriveOnTheirFrame) {
    Runtime runtime(*platform, scenes, quiet, resources);
    InputScript script;
    script.Add(2, InputEvent::KeyEvent(InputEvent::Kind::KeyDown, Key::R));
    runtime.SetInputScript(&script);
    ASSERT_TRUE(runtime.Start("B"));
    for (int i = 0; i < 4; ++i)
        runtime.RunFrame();
    int presses = 0;
    for (const auto& line : log)
        presses += line == "B:R";
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(runtime.FrameIndex(), 4);
}

TEST_F(RuntimeTest, ScreenshotOfTheLastFrameIsWritten) {
    Runtime runtime(*platform, scenes, quiet, resources);
    ASSERT_TRUE(runtime.Start("B"));
    const auto file = std::filesystem::path(::testing::TempDir()) / "runtime_last_frame.png";
    std::filesystem::remove(file);
    EXPECT_EQ(runtime.Run(3, file), 0);
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(runtime.FrameIndex(), 3);
}

// Where a falling box's object stands in each frame's updates, beside its body's own pose.
class PoseProbe : public Component {
public:
    std::vector<std::pair<float, float>> seen; // object y, body y

protected:
    void Update() override {
        if (const Rigidbody2D* body = Object().GetComponent<Rigidbody2D>())
            seen.emplace_back(Object().Position().y, body->Position().y);
    }
};

TEST(FrameStepperPoses, UndrawnFramesLeaveBodiesAtTheirStepsAndADrawnFrameInterpolatesAfresh) {
    SceneLoader scenes;
    scenes.Register("Fall", [](Scene& s) {
        GameObject& box = s.CreateObject("Box");
        box.SetPosition({0.0f, 10.0f, 0.0f});
        box.AddComponent<BoxCollider2D>();
        box.AddComponent<Rigidbody2D>().SetInterpolation(true);
        box.AddComponent<PoseProbe>();
    });
    Log quiet{[](std::string_view) {}};
    Resources resources{{}};
    // 60 fps frames over 50 Hz steps: some frames step once, some not at all.
    constexpr int Frames = 23;
    std::vector<std::pair<float, float>> lastDrawn;
    std::vector<std::vector<std::pair<float, float>>> seen;
    for (const bool drawEvery : {true, false}) {
        NullPlatform platform;
        FrameStepper stepper(platform, scenes, quiet, resources);
        ASSERT_TRUE(stepper.Start("Fall"));
        for (int i = 0; i < Frames; ++i)
            stepper.Step(drawEvery || i + 1 == Frames ? FrameDrawing::Draw : FrameDrawing::Skip);
        PoseProbe* probe = nullptr;
        stepper.CurrentScene()->ForEach<PoseProbe>([&probe](PoseProbe& p) { probe = &p; });
        ASSERT_NE(probe, nullptr);
        seen.push_back(probe->seen);
        const GameObject& box = probe->Object();
        lastDrawn.emplace_back(box.Position().y, box.GetComponent<Rigidbody2D>()->Position().y);
    }
    // The bodies fall alike; the last, drawn frame shows the same pose between steps either way.
    EXPECT_EQ(lastDrawn[0], lastDrawn[1]);
    EXPECT_NE(lastDrawn[1].first, lastDrawn[1].second);
    ASSERT_EQ(seen[0].size(), seen[1].size());
    bool drawnFramesLag = false;
    for (std::size_t i = 0; i < seen[1].size(); ++i) {
        EXPECT_EQ(seen[0][i].second, seen[1][i].second) << "frame " << i;
        // Undrawn frames write no pose between steps: the game sees where its steps left the body.
        EXPECT_EQ(seen[1][i].first, seen[1][i].second) << "frame " << i;
        drawnFramesLag |= seen[0][i].first != seen[0][i].second;
    }
    EXPECT_TRUE(drawnFramesLag) << "a drawn frame without a step keeps the pose it drew";
}

/// A backend that keeps the base class's frame start and notes what it is asked and told.
class RecordingPlatform final : public Platform {
public:
    mutable std::vector<std::string> calls;
    bool PollEvents(std::vector<InputEvent>&) override {
        calls.push_back("poll");
        return calls.size() < 10;
    }
    RenderDevice& Device() override { return _device; }
    SizeInt DrawableSize() const override {
        calls.push_back("size");
        return {640, 480};
    }
    float FrameSeconds() override {
        calls.push_back("seconds");
        return 0.02f;
    }
    void PaceFrame(int) override {}
    void SetKeepAwake(bool on) override { calls.push_back(on ? "awake" : "sleepy"); }
    bool IsHeadless() const override { return true; }
    float TouchTargetPixels() const override {
        calls.push_back("touch");
        return 88.0f;
    }

private:
    DiscardingDevice _device{{640, 480}};
};

class SleepyOnUpdate : public Component {
public:
    std::vector<std::pair<int, int>> sizes;
    std::vector<long> fixedSteps;

protected:
    void Update() override {
        Host().screen->SetKeepAwake(false);
        sizes.emplace_back(Host().screen->Width(), Host().screen->Height());
        fixedSteps.push_back(Host().time->FixedStepCount());
    }
};

TEST(FrameStepperPlatform, EachFrameAsksAndTellsItsPlatformInOrderAndUsesTheAnswers) {
    SceneLoader scenes;
    scenes.Register("S", [](Scene& s) { s.CreateObject("Probe").AddComponent<SleepyOnUpdate>(); });
    Log quiet{[](std::string_view) {}};
    Resources resources{{}};
    RecordingPlatform platform;
    FrameStepper stepper(platform, scenes, quiet, resources);
    ASSERT_TRUE(stepper.Start("S"));
    platform.calls.clear();
    EXPECT_TRUE(stepper.Step(FrameDrawing::Skip));
    // The wish set during a frame's update reaches the platform when the next frame begins.
    EXPECT_TRUE(stepper.Step(FrameDrawing::Skip));
    EXPECT_EQ(platform.calls, (std::vector<std::string>{"poll", "size", "awake", "touch", "seconds", "poll",
                                                        "size", "sleepy", "touch", "seconds"}));
    // Past ten calls the poll says the player closed the game.
    EXPECT_FALSE(stepper.Step(FrameDrawing::Skip));
    SleepyOnUpdate* probe = nullptr;
    stepper.CurrentScene()->ForEach<SleepyOnUpdate>([&probe](SleepyOnUpdate& p) { probe = &p; });
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->sizes.front(), (std::pair<int, int>{640, 480}));
    // Frames of 0.02 s run one 0.02 s step each.
    EXPECT_EQ(probe->fixedSteps, (std::vector<long>{1, 2, 3}));
}

} // namespace
} // namespace host
