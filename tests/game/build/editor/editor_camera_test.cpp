// The assembly camera: wheel and pinch zoom with their limits, the clamp to the course, one-finger pan in
// the View tool, and no zoom while a test run is on.
#include "game/build/editor/editor_build_rules.hpp"
#include "game/build/editor/editor_scene_loop.hpp"
#include "game/flow/s2_level_catalog.hpp"

#include <gtest/gtest.h>
#include <limits>

namespace game {
namespace {

using Kind = host::InputEvent::Kind;
// Input events and direct camera moves are run through a scene loop, and the resulting
// orthographic size and position are compared with worked values. The size is half the view's
// height in metres, so half the width is the size times the screen's aspect ratio, and the clamp
// depends on both. Tests that place the camera by hand call ClampEditorCamera themselves, after
// setting size and position. The build bounds are checked along with the camera, since they must
// cover what it can show.
constexpr float Eps = 1e-4f;

TEST(EditorCamera, WheelZoomStepsHalfAMetrePerNotchWithinItsLimits) {
    test::EditorSceneLoop loop;
    loop.Start();
    host::Camera& camera = loop.Camera();
    // The rows run on one camera, so each starts from the size the row before left. From 5.5, one
    // notch gives 5.0 and two back give 6.0; 100 notches would give -44 and stop at 3.2. The last
    // two rows check that the largest float and infinity also end on a limit.
    const std::pair<float, float> steps[] = {
        {1.0f, 5.0f},    // rolled away: closer
        {-2.0f, 6.0f},   // two notches back
        {0.0005f, 6.0f}, // below the dead zone
        {100.0f, 3.2f},
        {-100.0f, 18.0f},
        {std::numeric_limits<float>::max(), 3.2f},
        {-std::numeric_limits<float>::infinity(), 18.0f},
    };
    for (auto [notches, size] : steps) {
        loop.Wheel(notches);
        EXPECT_NEAR(camera.OrthographicSize(), size, Eps) << notches;
    }
}

TEST(EditorCamera, PinchZoomsFromItsSecondFrameAndSpreadingZoomsIn) {
    test::EditorSceneLoop loop;
    loop.Start();
    host::Camera& camera = loop.Camera();
    // Both fingers land in the same frame, 100 pixels apart. There is no earlier distance to
    // compare with, so the size must stay at 5.5.
    loop.RunFrame({host::InputEvent::Finger(Kind::FingerDown, 1, {400.0f, 300.0f}),
                   host::InputEvent::Finger(Kind::FingerDown, 2, {500.0f, 300.0f})});
    EXPECT_FLOAT_EQ(camera.OrthographicSize(), 5.5f) << "the first frame reports no change";
    // The gap grows from 100 to 200 pixels, and 100 times 0.008 takes 0.8 off the size, giving
    // 4.7.
    loop.RunFrame({host::InputEvent::Finger(Kind::FingerMove, 2, {600.0f, 300.0f})});
    EXPECT_NEAR(camera.OrthographicSize(), 5.5f - 100.0f * 0.008f, Eps);
    loop.RunFrame({host::InputEvent::Finger(Kind::FingerMove, 2, {100000.0f, 300.0f})});
    EXPECT_FLOAT_EQ(camera.OrthographicSize(), 3.2f);
    // The fingers almost meet, half a pixel apart, so the gap shrinks by nearly 100000 pixels in
    // one frame and the size stops at the far limit.
    loop.RunFrame({host::InputEvent::Finger(Kind::FingerMove, 2, {400.5f, 300.0f})});
    EXPECT_FLOAT_EQ(camera.OrthographicSize(), 18.0f);
    EXPECT_TRUE(loop.Controller().CurrentBlueprint().beams.empty()) << "two fingers draw nothing";
}

TEST(EditorCamera, ClampKeepsTheViewOnTheCourse) {
    // Level 1's strip runs from -4.5 to 28, which is 32.5 m. At size 18 the view is 64 m wide and
    // can't fit, so x goes to the middle, 11.75. At size 3.2 half the view is about 5.69 m, so x
    // stops at about 22.31 on the right and 1.19 on the left.
    struct Case {
        int level;
        float size;
        host::Vec3 from;
        float x, y;
    };
    // The view may reach 4 m past the success line: level 1's is at 24 m, level 3's at 43 m.
    const Case cases[] = {
        {1, 18.0f, {30.0f, 9.0f, -10.0f}, 11.75f, 5.5f}, // wider than -4.5 … 28: the strip's middle
        {1, 3.2f, {30.0f, -4.0f, -10.0f}, 28.0f - 3.2f * 16.0f / 9.0f, 1.2f},
        {1, 3.2f, {-30.0f, 3.0f, -10.0f}, 3.2f * 16.0f / 9.0f - 4.5f, 3.0f},
        {3, 5.5f, {60.0f, 3.0f, -10.0f}, 47.0f - 5.5f * 16.0f / 9.0f, 3.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        test::EditorSceneLoop loop(c.level);
        S1BuildEditorController& editor = loop.Start();
        host::Camera& camera = loop.Camera();
        // The size must be set before the clamp runs, because the allowed range of x depends on
        // the view's width.
        camera.SetOrthographicSize(c.size);
        camera.Object().SetPosition(c.from);
        editor.ClampEditorCamera();
        EXPECT_NEAR(camera.Object().Position().x, c.x, 1e-3f);
        EXPECT_NEAR(camera.Object().Position().y, c.y, Eps);
        EXPECT_EQ(camera.Object().Position().z, -10.0f);
    }
}

TEST(EditorCamera, EveryViewOnScreensUpToTheWidestLiesInsideTheBuildAreaTheEditorStartsWith) {
    // Zoomed from closest to farthest and pushed against every side of the clamp, on a landscape
    // tablet, a laptop, a phone and the widest screen the editor is laid out for.
    const host::SizeInt screens[] = {{800, 600}, {1280, 720}, {2532, 1170}, {3200, 900}};
    // Each push is far outside the course in both directions, so the clamp brings the camera to
    // one corner of its range.
    const host::Vec3 pushes[] = {{-500.0f, -500.0f, -10.0f},
                                 {500.0f, 500.0f, -10.0f},
                                 {-500.0f, 500.0f, -10.0f},
                                 {500.0f, -500.0f, -10.0f}};
    for (std::int32_t level = 1; level <= S2LevelCatalog::Count(); ++level) {
        for (const host::SizeInt screen : screens) {
            SCOPED_TRACE(testing::Message()
                         << "level " << level << ", " << screen.width << "x" << screen.height);
            test::EditorSceneLoop loop(level, nullptr, {}, std::make_unique<host::NullPlatform>(screen));
            S1BuildEditorController& editor = loop.Start();
            const Rect reach = editor.Session().Rules().buildBounds;
            // The bounds the editor starts with must equal those EditorBuildRules computes from
            // the same level and default rules.
            EXPECT_EQ(
                reach,
                EditorBuildRules(BuildRules{}, S2LevelCatalog::Get(level), S0PrototypeConfig{}).buildBounds)
                << "the editor and the command-line tools build under one area";
            host::Camera& camera = loop.Camera();
            for (float size = EditorCamera::MinOrthographicSize; size <= EditorCamera::MaxOrthographicSize;
                 size += 0.5f) {
                for (const host::Vec3 push : pushes) {
                    camera.SetOrthographicSize(size);
                    camera.Object().SetPosition(push);
                    editor.ClampEditorCamera();
                    // Screen point (0, 0) is the lower left corner of the view and the next one
                    // the upper right. Together they bound everything visible.
                    const Vec2 a = camera.ScreenToWorld({0.0f, 0.0f});
                    const Vec2 b = camera.ScreenToWorld(
                        {static_cast<float>(screen.width), static_cast<float>(screen.height)});
                    ASSERT_TRUE(reach.x <= a.x && reach.y <= a.y && b.x <= reach.XMax() &&
                                b.y <= reach.YMax())
                        << "size " << size << " at " << camera.Object().Position().x << ", "
                        << camera.Object().Position().y;
                }
                // A frame gives the editor the chance to widen its bounds to the view; since the
                // view lies inside them, they must stay as they were.
                loop.RunFrame();
                EXPECT_EQ(editor.Session().Rules().buildBounds, reach) << "nothing seen lay outside it";
            }
        }
    }
}

TEST(EditorCamera, AWindowWiderThanTheWidestScreenStillBuildsOnAllItShows) {
    test::EditorSceneLoop loop(1, nullptr, {},
                               std::make_unique<host::NullPlatform>(host::SizeInt{6000, 900}));
    S1BuildEditorController& editor = loop.Start();
    // Kept by value, as the session's bounds are expected to grow. At size 18 this window shows
    // 240 m across, against 128 m on a 3200 x 900 screen.
    const Rect reach = editor.Session().Rules().buildBounds;
    loop.Wheel(-100.0f);
    loop.RunFrame();
    EXPECT_LT(editor.Session().Rules().buildBounds.x, reach.x);
    EXPECT_GT(editor.Session().Rules().buildBounds.XMax(), reach.XMax());
}

TEST(EditorCamera, TheFirstZoomStaysOnTheAssemblyViewAndTheAssemblyViewReturnsToItExactly) {
    test::EditorSceneLoop loop(1);
    S1BuildEditorController& editor = loop.Start();
    host::Camera& camera = loop.Camera();
    const host::Vec3 start = camera.Object().Position();
    const float startSize = camera.OrthographicSize();
    // The assembly view lies left of the range the clamp allows at this size, so clamping on zoom
    // would show up as a sideways jump here.
    loop.Wheel(-1.0f);
    EXPECT_EQ(camera.Object().Position().x, start.x) << "no jump on the first notch";
    loop.Wheel(2.0f);
    EXPECT_EQ(camera.Object().Position().x, start.x);
    // Zoomed right out, the build bounds grow with the canvas; the assembly view stays where it was.
    loop.Wheel(-100.0f);
    editor.ResetEditorCamera();
    // Compared without tolerance: the reset must restore the starting position itself, not
    // something computed back from the zoomed view.
    EXPECT_EQ(camera.Object().Position(), start);
    EXPECT_EQ(camera.OrthographicSize(), startSize);
}

TEST(EditorCamera, PanKeepsTheWorldPointUnderTheFingerWithinTheClamp) {
    test::EditorSceneLoop loop(3);
    S1BuildEditorController& editor = loop.Start();
    editor.Panels().tool = BuildTool::View;
    host::Camera& camera = loop.Camera();
    // The assembly view starts left of the clamp's range (it shows the canvas beyond x = -4.5); the first
    // pan would pull it in. Start from inside the range.
    camera.Object().SetPosition({10.0f, 2.2f, -10.0f});
    // The world point is read before the drag, because the same screen point shows another place
    // once the camera has moved.
    const Vec2 grabbed = camera.ScreenToWorld({600.0f, 300.0f});
    // On a 720-pixel-high view of 11 m, the drag moves the camera about 3.06 m right and 0.61 m
    // down, to roughly (13.06, 1.59). That is still inside the clamp, so the grabbed point can
    // stay under the finger.
    loop.MouseDrag({600.0f, 300.0f}, {400.0f, 340.0f}, 4);
    EXPECT_NEAR(camera.ScreenToWorld({400.0f, 340.0f}).x, grabbed.x, 1e-3f);
    EXPECT_NEAR(camera.ScreenToWorld({400.0f, 340.0f}).y, grabbed.y, 1e-3f);
    EXPECT_TRUE(editor.CurrentBlueprint().beams.empty());

    // Each drag asks for about 6.1 m downwards, so repeating it presses the camera hard against
    // its lower limit.
    for (int i = 0; i < 20; ++i)
        loop.MouseDrag({300.0f, 200.0f}, {300.0f, 600.0f}, 2); // drags the view down, far
    EXPECT_NEAR(camera.Object().Position().y, 1.2f, Eps) << "never below 1.2";

    // At the widest zoom level 1's strip fits: sideways pans change nothing.
    test::EditorSceneLoop wide(1);
    S1BuildEditorController& wideEditor = wide.Start();
    wideEditor.Panels().tool = BuildTool::View;
    wide.Wheel(-100.0f);
    wide.MouseDrag({300.0f, 300.0f}, {800.0f, 300.0f}, 5);
    EXPECT_NEAR(wide.Camera().Object().Position().x, 11.75f, Eps);
}

TEST(EditorCamera, NoZoomWhileATestRunIsOn) {
    test::EditorSceneLoop loop;
    S1BuildEditorController& editor = loop.Start();
    editor.LoadExampleCar();
    editor.Launch();
    ASSERT_TRUE(editor.IsSimulating());
    const std::size_t beams = editor.CurrentBlueprint().beams.size();
    loop.Wheel(3.0f);
    loop.RunFrame({host::InputEvent::Finger(Kind::FingerDown, 1, {400.0f, 300.0f}),
                   host::InputEvent::Finger(Kind::FingerDown, 2, {500.0f, 300.0f})});
    loop.RunFrame({host::InputEvent::Finger(Kind::FingerMove, 2, {700.0f, 300.0f})});
    EXPECT_FLOAT_EQ(loop.Camera().OrthographicSize(), 5.5f);
    // The same stroke would draw a beam in the editor; during a run the beam count must not
    // change.
    loop.DragWorld({-1.0f, 2.0f}, {1.0f, 2.0f});
    EXPECT_EQ(editor.CurrentBlueprint().beams.size(), beams);
}

} // namespace
} // namespace game
