// The editor's scene dressing: the procedural or pictured backdrop, the build area, the curtain that hides
// the course and follows the camera, the build bounds as far as the camera reaches, the example guide and the
// feedback markers.
#include "game/build/editor/editor_scene_loop.hpp"
#include "game/vehicle/sci_fi_visuals.hpp"
#include "host/render/image_io.hpp"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

namespace game {
namespace {

// The scene objects the editor places around the design are looked up by name or through Dressing
// and checked for position, scale, colour, order and visibility. Input or a panel change comes
// first and then, where the dressing updates once per frame, a further frame before the check.
// Objects that follow the camera are compared with the camera's own position or with fixed screen
// points. The build area is drawn once, while the bounds that accept beams are wider than that
// drawing.
constexpr float Eps = 1e-4f;

TEST(EditorDressing, ProceduralBackdropSpansTheLevelsCourse) {
    // Levels 1 and 2 have no finish of their own beyond the default 24 m; level 3's is at 43 m.
    const std::tuple<int, float, float> cases[] = {{1, 11.0f, 36.0f}, {3, 20.5f, 55.0f}};
    // Both rows span from x = -7 to 5 m past the finish. For level 1 that is -7 to 29, so the
    // width is 36 and the centre 11; for level 3 it is -7 to 48, width 55 and centre 20.5.
    for (auto [level, centreX, width] : cases) {
        SCOPED_TRACE(level);
        test::EditorSceneLoop loop(level);
        S1BuildEditorController& editor = loop.Start();
        const host::GameObject* backdrop = editor.Object().FindChild("Workshop Backdrop");
        ASSERT_NE(backdrop, nullptr);
        EXPECT_NEAR(backdrop->Position().x, centreX, Eps);
        EXPECT_NEAR(backdrop->Position().y, 2.6f, Eps);
        EXPECT_NEAR(backdrop->FindChild("Panel")->LocalScale().x, width, Eps);
        EXPECT_NEAR(backdrop->FindChild("Panel")->LocalScale().y, 8.4f, Eps);
        // Without a picture folder only the drawn backdrop may exist; the next test checks the
        // reverse.
        EXPECT_EQ(loop.GetScene().Find("Workshop Backdrop Art"), nullptr);
    }
}

TEST(EditorDressing, BackdropPictureFollowsTheCamera) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("editor-backdrop-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(folder);
    host::Image image;
    // At 100 pixels per world unit the picture's width differs from its height, so the two scale
    // checks below can't pass by mixing up the axes.
    image.width = 200; // 2 x 1 world units
    image.height = 100;
    image.rgba.assign(static_cast<std::size_t>(image.width * image.height * 4), 200);
    ASSERT_TRUE(host::SaveImagePng(image, folder / "WorkshopBackdrop.png"));
    {
        // The scene lives in its own scope so that it is gone before the picture folder is
        // deleted.
        test::EditorSceneLoop loop(1, nullptr, {folder});
        S1BuildEditorController& editor = loop.Start();
        host::GameObject* art = loop.GetScene().Find("Workshop Backdrop Art");
        ASSERT_NE(art, nullptr);
        EXPECT_EQ(editor.Object().FindChild("Workshop Backdrop"), nullptr);
        EXPECT_EQ(art->GetComponent<host::SpriteRenderer>()->SortingOrder(), -100);
        loop.Wheel(-1.0f); // size 6; the dressing follows in the next frame, before its input
        loop.RunFrame();
        EXPECT_NEAR(art->Position().x, loop.Camera().Object().Position().x, Eps);
        EXPECT_NEAR(art->Position().y, loop.Camera().Object().Position().y - 0.35f, Eps);
        // At size 6 the view is 12 m high and about 21.33 m wide. The picture is 2 units wide and
        // 1 high, so it is stretched by about 10.67 and 12, each axis on its own, to fill the
        // view.
        EXPECT_NEAR(art->LocalScale().x, 12.0f * 16.0f / 9.0f / 2.0f, 1e-3f);
        EXPECT_NEAR(art->LocalScale().y, 12.0f, Eps);
    }
    std::filesystem::remove_all(folder);
}

TEST(EditorDressing, CurtainHidesTheCourseWhileTheDrawerIsOpen) {
    test::EditorSceneLoop loop;
    S1BuildEditorController& editor = loop.Start();
    host::GameObject* curtain = editor.Dressing().Curtain();
    host::GameObject* ground = editor.Dressing().Ground();
    EXPECT_TRUE(curtain->ActiveSelf());
    EXPECT_FALSE(ground->ActiveSelf());
    // The test run in the last row needs a car to launch.
    editor.LoadExampleCar();
    // Each row pairs a way to uncover the course with the action that covers it again. Every row
    // must restore, because the next one starts from the curtain being shown.
    struct Hider {
        const char* what;
        std::function<void()> hide;
        std::function<void()> restore;
    };
    const Hider hiders[] = {
        {"drawer collapsed", [&] { editor.Panels().drawerExpanded = false; },
         [&] { editor.Panels().drawerExpanded = true; }},
        {"level overview", [&] { editor.FitLevelOverview(); }, [&] { editor.ResetEditorCamera(); }},
        {"test run", [&] { editor.Launch(); }, [&] { editor.EditAgain(); }}};
    for (const Hider& hider : hiders) {
        SCOPED_TRACE(hider.what);
        hider.hide();
        // The panel flags are plain values, so the curtain and ground are checked only after a
        // frame has run. The two are always expected in opposite states here.
        loop.RunFrame();
        EXPECT_FALSE(curtain->ActiveSelf());
        EXPECT_TRUE(ground->ActiveSelf());
        hider.restore();
        loop.RunFrame();
        EXPECT_TRUE(curtain->ActiveSelf());
        EXPECT_FALSE(ground->ActiveSelf());
    }
}

TEST(EditorDressing, CurtainGridStaysPutOnTheScreen) {
    test::EditorSceneLoop loop;
    S1BuildEditorController& editor = loop.Start();
    const std::vector<host::SpriteRenderer*> lines = editor.Dressing().GridLines();
    // 15 vertical lines, 0 to 14, come first and then 9 horizontal ones, 0 to 8. The indices 0,
    // 14, 15 and 23 used below are the first and last of each group.
    ASSERT_EQ(lines.size(), 24u);
    EXPECT_EQ(lines[0]->Object().Name(), "GridV_0");
    EXPECT_EQ(lines[14]->Object().Name(), "GridV_14");
    EXPECT_EQ(lines[15]->Object().Name(), "GridH_0");
    EXPECT_EQ(lines[23]->Object().Name(), "GridH_8");
    // Converts with the camera as it is at the time of the call, so the same line can be measured
    // before and after the move.
    auto screenOf = [&](std::size_t i) { return loop.ScreenOf(lines[i]->Object().Position().XY()); };
    const Vec2 before[] = {screenOf(0), screenOf(14), screenOf(15), screenOf(23)};
    // Both a shift and a zoom from 5.5 to 4.5 are applied, so the grid must change its world
    // position and its spacing to stay put on screen.
    loop.Camera().Object().SetPosition({7.0f, 3.0f, -10.0f});
    loop.Wheel(2.0f); // the curtain follows in the frame of the zoom itself
    const Vec2 after[] = {screenOf(0), screenOf(14), screenOf(15), screenOf(23)};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(after[i].x, before[i].x, 0.01f) << i;
        EXPECT_NEAR(after[i].y, before[i].y, 0.01f) << i;
    }
    EXPECT_NEAR(screenOf(0).x, 1280.0f * 0.04f, 0.01f) << "4 % in from the left edge";
}

TEST(EditorDressing, TheBuildAreaIsDrawnFromTheLevelsOwnAreaAndBuildsAsFarAsTheCameraReaches) {
    test::EditorSceneLoop loop;
    S1BuildEditorController& editor = loop.Start();
    const host::GameObject* area = loop.GetScene().Find("Build Area");
    // With the centre at (0.5, 2.5), this area covers x from -3 to 4 and y from 0.25 to 4.75, so
    // the stroke at y = 7 further down lies outside the drawing but must still build.
    EXPECT_EQ(area->LocalScale(), (host::Vec2{7.0f, 4.5f})) << "drawn once, from the rules as given";
    EXPECT_EQ(area->Position(), (host::Vec3{0.5f, 2.5f, 0.0f}));
    EXPECT_EQ(loop.Camera().Object().Position(), (host::Vec3{3.0f, 2.2f, -10.0f}))
        << "the assembly view sits beside the level's own area, not the wider one";

    // Far above the level's area and off the assembly view's canvas: accepted at once, no zoom needed.
    loop.Wheel(-6.0f); // size 8.5, to reach it with the pointer
    loop.DragWorld({0.0f, 7.0f}, {1.0f, 7.0f});
    EXPECT_EQ(editor.CurrentBlueprint().beams.size(), 1u);
    // Beyond everything the camera can show, a node is refused.
    EditableBlueprint copy = editor.Session().Current();
    const std::vector<Vec2> farUp{{0.0f, 40.0f}, {1.0f, 40.0f}};
    EXPECT_FALSE(BlueprintOperations::AddPolyline(copy, farUp, editor.Session().Rules()));
}

TEST(EditorDressing, FeedbackMarkersAndTheFadedExampleGuide) {
    test::EditorSceneLoop loop;
    S1BuildEditorController& editor = loop.Start();
    struct Marker {
        host::GameObject* object;
        float diameter;
        Rgba color;
        int order;
    };
    // The edit handle uses the same orange as the draw end but slightly transparent, so its
    // expected colour has to be built before the table copies it.
    Rgba handle = SciFiVisuals::Orange;
    handle.a = 0.72f;
    const Marker markers[] = {{test::Named(editor, "Snap Point"), 0.28f, SciFiVisuals::Cyan, 32},
                              {test::Named(editor, "Draw Start"), 0.24f, SciFiVisuals::Cyan, 29},
                              {test::Named(editor, "Draw End"), 0.2f, SciFiVisuals::Orange, 30},
                              {test::Named(editor, "Edit Handle"), 0.34f, handle, 30}};
    for (const Marker& m : markers) {
        SCOPED_TRACE(m.object->Name());
        EXPECT_EQ(m.object->LocalScale(), (host::Vec2{m.diameter, m.diameter}));
        const auto* view = m.object->GetComponent<host::SpriteRenderer>();
        EXPECT_EQ(view->Color(), m.color);
        EXPECT_EQ(view->SortingOrder(), m.order);
    }
    const host::LineRenderer* line = test::NamedComponent<host::LineRenderer>(editor, "Snap Connection");
    // The connection at 31 lies above the draw markers at 29 and 30 and below the snap point at
    // 32, so the line doesn't cover the point it leads to.
    EXPECT_EQ(line->SortingOrder(), 31);
    EXPECT_EQ(line->StartWidth(), 0.045f);
    EXPECT_EQ(line->EndColor(), SciFiVisuals::CyanSoft);

    host::GameObject* guide = editor.Dressing().ExampleGuide();
    // The count is asserted first because the names below are read by index, up to 2.
    ASSERT_EQ(guide->Children().size(), 3u);
    EXPECT_EQ(guide->Children()[0]->Name(), "左轮廓");
    EXPECT_EQ(guide->Children()[2]->Name(), "发动机轮廓");
    for (const host::SpriteRenderer* view : guide->GetComponentsInChildren<host::SpriteRenderer>(true))
        EXPECT_LE(view->Color().a, 0.2f + 1e-6f);
    EXPECT_FALSE(guide->ActiveSelf());
    // Setting the flag doesn't change the scene; RefreshView applies it.
    editor.Panels().showExampleGuide = true;
    editor.RefreshView();
    EXPECT_TRUE(guide->ActiveSelf()) << "no beams yet";
    // The first beam hides the guide although the panel flag is still on, so the guide needs both
    // the flag and an empty design.
    loop.DragWorld({-1.0f, 2.0f}, {1.0f, 2.0f});
    EXPECT_FALSE(guide->ActiveSelf());
}

} // namespace
} // namespace game
