// The frame drawing tool driven through the mouse: snapping of press and end points, the assisted beam,
// freehand sampling and closing, the preview and markers, refusal texts, and the GUI bands.
#include "game/build/editor/editor_scene_loop.hpp"

#include <cmath>
#include <gtest/gtest.h>

namespace game {
namespace {

constexpr float Eps = 1e-4f;

class FrameToolTest : public ::testing::Test {
protected:
    S1BuildEditorController& Start(int level = 1) {
        editor = &loop.Start();
        (void)level;
        return *editor;
    }
    const EditableBlueprint& Design() const { return editor->CurrentBlueprint(); }
    Vec2 NodeAt(std::size_t index) const { return Design().nodes.at(index).position; }
    void Freehand() { editor->Frame().SetSmartAssist(false); }
    /// Puts a design in place as one accepted edit.
    void Seed(const std::vector<std::vector<Vec2>>& strokes) {
        for (const auto& stroke : strokes)
            editor->Execute(
                [&](EditableBlueprint& d) {
                    return BlueprintOperations::AddPolyline(d, stroke, editor->Session().Rules());
                },
                "ok", "refused");
    }

    test::EditorSceneLoop loop;
    S1BuildEditorController* editor = nullptr;
};

TEST(FrameToolSnapping, GridRoundsExactHalvesToTheEvenQuarter) {
    const std::pair<float, float> cases[] = {{0.125f, 0.0f}, {0.375f, 0.5f},  {0.625f, 0.5f},
                                             {0.875f, 1.0f}, {-0.125f, 0.0f}, {-0.375f, -0.5f},
                                             {0.2f, 0.25f},  {1.1f, 1.0f}};
    for (auto [in, out] : cases)
        EXPECT_EQ(FrameTool::SnapToGrid({in, in}), (Vec2{out, out})) << in;
}

TEST_F(FrameToolTest, AssistedDragDrawsOneSnappedBeamAndStoresIt) {
    Start();
    loop.DragWorld({-1.0f, 2.0f}, {1.04f, 2.07f});
    ASSERT_EQ(Design().beams.size(), 1u);
    EXPECT_EQ(NodeAt(0), (Vec2{-1.0f, 2.0f}));
    EXPECT_NEAR(NodeAt(1).x, 1.0f, Eps) << "2.0 m at 0 degrees";
    EXPECT_NEAR(NodeAt(1).y, 2.0f, Eps);
    EXPECT_EQ(editor->Session().Message(), "车架已添加");
    EXPECT_EQ(editor->Session().History().UndoDepth(), 1u);
    EXPECT_EQ(loop.Progress().LoadBlueprint(1), Design());
    EXPECT_TRUE(editor->Frame().Points().empty());
    EXPECT_EQ(test::NamedComponent<host::LineRenderer>(*editor, "Draw Preview")->PositionCount(), 0);
    EXPECT_FALSE(test::Named(*editor, "Draw Start")->ActiveSelf());
    EXPECT_FALSE(test::Named(*editor, "Draw End")->ActiveSelf());
    EXPECT_NE(editor->View()->FindPart("Beam_3"), nullptr) << "the view was rebuilt";
}

TEST_F(FrameToolTest, StrokeInProgressShowsPreviewMarkersLengthAndAngle) {
    Start();
    loop.MouseDown(loop.ScreenOf({0.0f, 2.0f}));
    EXPECT_TRUE(test::Named(*editor, "Draw Start")->ActiveSelf());
    loop.MouseMove(loop.ScreenOf({0.0f, 3.5f}));
    EXPECT_EQ(editor->Frame().Points().size(), 2u);
    EXPECT_NEAR(editor->Frame().Length(), 1.5f, Eps);
    EXPECT_NEAR(editor->Frame().Angle(), 90.0f, Eps);
    EXPECT_EQ(test::NamedComponent<host::LineRenderer>(*editor, "Draw Preview")->PositionCount(), 2);
    EXPECT_EQ(test::Named(*editor, "Draw End")->Position().XY(), editor->Frame().Points().back());
    EXPECT_EQ(editor->Frame().LabelWorld(), editor->Frame().Points().back());
    loop.MouseMove(loop.ScreenOf({-2.0f, 2.0f}));
    EXPECT_NEAR(editor->Frame().Angle(), 0.0f, 1e-3f) << "a leftward beam reads like a rightward one";
    loop.MouseMove(loop.ScreenOf({2.0f, 2.0f}));
    EXPECT_NEAR(editor->Frame().Angle(), 0.0f, 1e-3f);
}

TEST_F(FrameToolTest, PressSnapsToANearbyNodeBeforeTheGrid) {
    Start();
    Seed({{{-1.1f, 2.1f}, {-2.1f, 2.1f}}});
    // 0.5 m from the node, within 2.2 x 0.28 = 0.616; the grid point (-0.5, 2.0) is nearer the finger.
    loop.DragWorld({-0.6f, 2.1f}, {-0.6f, 3.3f});
    ASSERT_EQ(Design().beams.size(), 2u);
    EXPECT_EQ(BlueprintOperations::NodePosition(Design(), Design().beams[1].nodeA), (Vec2{-1.1f, 2.1f}));
}

TEST_F(FrameToolTest, AssistedEndSnapsToAnotherNodeButNeverItsOwnStart) {
    Start();
    Seed({{{0.0f, 1.0f}, {0.0f, 2.0f}}});
    // From node (0, 2) towards (1.37, 1.03): (1.5, 1.0)'s node is 0.13 m away, whatever the angle.
    Seed({{{1.5f, 1.0f}, {2.5f, 1.0f}}});
    loop.DragWorld({0.0f, 2.0f}, {1.37f, 1.03f});
    ASSERT_EQ(Design().beams.size(), 3u);
    EXPECT_EQ(BlueprintOperations::NodePosition(Design(), Design().beams[2].nodeB), (Vec2{1.5f, 1.0f}));

    // Released 0.45 m from its own start node: that node is no candidate, the straight snap decides.
    loop.DragWorld({0.0f, 2.0f}, {0.45f, 2.02f});
    ASSERT_EQ(Design().beams.size(), 4u);
    EXPECT_NEAR(NodeAt(Design().nodes.size() - 1).x, 0.5f, Eps);
    EXPECT_NEAR(NodeAt(Design().nodes.size() - 1).y, 2.0f, Eps);
}

TEST_F(FrameToolTest, RefusalTextsFollowTheLimitsInOrder) {
    struct Case {
        const char* what;
        int maxBeams, maxNodes;
        const char* expected;
    };
    const Case cases[] = {
        {"beams full, nodes full too", 1, 2, "车架梁已达到上限 1/1"},
        {"nodes full", 5, 2, "连接节点已达到上限 2/2"},
        {"otherwise", 60, 40, "线段过短、超出幕布或与已有车架重复"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::EditorSceneLoop own;
        BuildRules rules;
        rules.maxBeams = c.maxBeams;
        rules.maxNodes = c.maxNodes;
        S1BuildEditorController& e = own.Start({}, rules);
        e.Execute(
            [&](EditableBlueprint& d) {
                const std::vector<Vec2> stroke{{-1.0f, 1.0f}, {0.0f, 1.0f}};
                return BlueprintOperations::AddPolyline(d, stroke, e.Session().Rules());
            },
            "ok", "refused");
        const EditableBlueprint before = e.CurrentBlueprint();
        // A stroke to fresh ground needs new nodes; in the last case it is a tap, a zero-length request.
        if (c.maxBeams == 60)
            own.TapWorld({2.0f, 3.0f});
        else
            own.DragWorld({1.0f, 3.0f}, {2.0f, 3.0f});
        EXPECT_EQ(e.Session().Message(), c.expected);
        EXPECT_EQ(e.CurrentBlueprint(), before);
        EXPECT_EQ(e.Session().History().UndoDepth(), 1u);
    }
}

TEST_F(FrameToolTest, TapBesideAGridPointIsAZeroLengthRequestToo) {
    Start();
    loop.TapWorld({0.1f, 2.08f});
    EXPECT_TRUE(Design().beams.empty());
    EXPECT_EQ(editor->Session().Message(), "线段过短、超出幕布或与已有车架重复");
}

TEST_F(FrameToolTest, FreehandSamplesTheGridOnlyAfterEnoughTravel) {
    Start();
    Freehand();
    const Vec2 start = loop.ScreenOf({-1.0f, 2.0f});
    loop.MouseDown(start);
    loop.MouseMove(start + Vec2(11.0f, 0.0f)); // below the 12 px sample distance: nothing at all
    EXPECT_EQ(editor->Frame().Points().size(), 1u);
    EXPECT_EQ(test::Named(*editor, "Draw End")->Position().XY(), (Vec2{-1.0f, 2.0f}));
    loop.MouseMove(start + Vec2(40.0f, 0.0f));
    ASSERT_EQ(editor->Frame().Points().size(), 2u);
    const Vec2 q = editor->Frame().Points()[1];
    EXPECT_EQ(q, FrameTool::SnapToGrid(q)) << "on the 0.25 m grid";
}

TEST_F(FrameToolTest, FreehandTakesEverySampleTwelvePixelsOnFromTheLastOne) {
    Start();
    Freehand();
    // 17 px is just over 0.25 m at the assembly zoom: every accepted sample lands on a new grid point.
    const Vec2 start = loop.ScreenOf({-1.0f, 2.0f});
    loop.MouseDown(start);
    for (int i = 1; i <= 4; ++i) {
        loop.MouseMove(start + Vec2(17.0f * static_cast<float>(i), 0.0f));
        EXPECT_EQ(editor->Frame().Points().size(), static_cast<std::size_t>(i) + 1) << i;
    }
    // Short of 12 px past the last sample nothing is taken, however far from the press.
    loop.MouseMove(start + Vec2(17.0f * 4.0f + 11.0f, 0.0f));
    EXPECT_EQ(editor->Frame().Points().size(), 5u);
}

TEST_F(FrameToolTest, AssistedBeamSnapsToFifteenDegreeSteps) {
    constexpr float Degrees = 57.29578f;
    const std::pair<float, float> cases[] = {{12.0f, 15.0f}, {37.0f, 30.0f}, {53.0f, 60.0f}, {-8.0f, -15.0f}};
    for (auto [drawn, expected] : cases) {
        test::EditorSceneLoop own;
        S1BuildEditorController& e = own.Start();
        const Vec2 start{-1.0f, 2.0f};
        const Vec2 end = start + Vec2(std::cos(drawn / Degrees), std::sin(drawn / Degrees)) * 2.0f;
        own.DragWorld(start, end);
        ASSERT_EQ(e.CurrentBlueprint().nodes.size(), 2u) << drawn;
        const Vec2 d = e.CurrentBlueprint().nodes[1].position - e.CurrentBlueprint().nodes[0].position;
        EXPECT_NEAR(std::atan2(d.y, d.x) * Degrees, expected, 1e-3f) << drawn;
    }
}

TEST_F(FrameToolTest, ThreePointOutlineClosesOntoItsStart) {
    Start();
    Freehand();
    // Two moves and a release 0.35 m from the start, beyond the 0.28 m that joins nodes anyway and within
    // the 0.448 m that closes an outline: the smallest outline there is, a triangle.
    loop.MouseDown(loop.ScreenOf({-1.0f, 1.5f}));
    loop.MouseMove(loop.ScreenOf({1.0f, 1.5f}));
    loop.MouseMove(loop.ScreenOf({1.0f, 3.0f}));
    loop.MouseUp(loop.ScreenOf({-0.75f, 1.8f}));
    EXPECT_EQ(Design().beams.size(), 3u);
    EXPECT_EQ(Design().nodes.size(), 3u) << "closed onto the start, not ended beside it";
}

TEST_F(FrameToolTest, FreehandOutlineClosesOntoItsStart) {
    Start();
    Freehand();
    // Three sides of a square; the release lands 0.35 m from the start (within 1.6 x 0.28 = 0.448).
    const std::vector<Vec2> path{{-1.0f, 1.5f}, {1.0f, 1.5f}, {1.0f, 3.0f}, {-1.0f, 3.0f}, {-1.0f, 1.85f}};
    loop.MouseDown(loop.ScreenOf(path[0]));
    for (std::size_t i = 1; i < path.size(); ++i)
        loop.MouseMove(loop.ScreenOf(path[i]));
    loop.MouseUp(loop.ScreenOf(path.back()));
    EXPECT_EQ(Design().beams.size(), 4u) << "closed: four sides";
    EXPECT_EQ(Design().nodes.size(), 4u);

    // Two points are never closed, however near the release is.
    test::EditorSceneLoop other;
    S1BuildEditorController& e = other.Start();
    e.Frame().SetSmartAssist(false);
    other.MouseDown(other.ScreenOf({-1.0f, 1.5f}));
    other.MouseUp(other.ScreenOf({-1.0f, 1.9f}));
    ASSERT_EQ(e.CurrentBlueprint().beams.size(), 1u);
    EXPECT_EQ(e.CurrentBlueprint().nodes[1].position, (Vec2{-1.0f, 2.0f}));
}

TEST_F(FrameToolTest, SamplesOverTheGuiBandsAreDropped) {
    Start();
    // 1280 x 720 at scale 1: the dock is y < 82, the top bar y > 610, the open drawer x > 890.
    const Vec2 bands[] = {{400.0f, 40.0f}, {400.0f, 650.0f}, {1000.0f, 300.0f}};
    for (Vec2 band : bands) {
        loop.MouseDrag(band, band + Vec2(-150.0f, 0.0f), 3);
        EXPECT_TRUE(Design().beams.empty()) << band.x << "," << band.y;
        EXPECT_TRUE(editor->Frame().Points().empty()) << "the press never reached the tool";
    }
    // A drag released over the drawer loses its release: the stroke stays half-finished, then the next
    // press replaces it.
    loop.MouseDown({500.0f, 300.0f});
    loop.MouseMove({800.0f, 300.0f});
    loop.MouseMove({950.0f, 300.0f});
    loop.MouseUp({950.0f, 300.0f});
    EXPECT_TRUE(Design().beams.empty());
    EXPECT_EQ(editor->Frame().Points().size(), 2u);
    EXPECT_TRUE(test::Named(*editor, "Draw End")->ActiveSelf());
    loop.MouseDown({300.0f, 300.0f});
    EXPECT_EQ(editor->Frame().Points().size(), 1u);
    loop.MouseUp({300.0f, 200.0f});
    EXPECT_EQ(Design().beams.size(), 1u);

    // With the drawer collapsed its band belongs to the canvas (once a frame has drawn it collapsed).
    editor->Panels().drawerExpanded = false;
    host::Image drawn;
    loop.CaptureFrame(drawn);
    loop.MouseDown({1000.0f, 300.0f});
    EXPECT_EQ(editor->Frame().Points().size(), 1u);
}

TEST_F(FrameToolTest, OverBudgetStrokeStaysWithTheWarning) {
    BuildRules rules;
    S1BuildEditorController& e = loop.Start({}, rules);
    e.Session().Rules().budget = 1.0f; // below the 2 m beam's cost of 2
    loop.DragWorld({-1.0f, 2.0f}, {1.0f, 2.0f});
    ASSERT_EQ(e.CurrentBlueprint().beams.size(), 1u);
    EXPECT_EQ(e.Session().Message(), "材料超出：超过预算 1.0 C，请减少材料后发车");

    e.Session().Rules().budget = 4.0f - 0.001f; // exactly 0.001 over with the second beam
    loop.DragWorld({-1.0f, 3.0f}, {1.0f, 3.0f});
    ASSERT_EQ(e.CurrentBlueprint().beams.size(), 2u);
    EXPECT_EQ(e.Session().Message(), "车架已添加");
}

} // namespace
} // namespace game
