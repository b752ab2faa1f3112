// The frame drawing tool driven through the mouse: snapping of press and end points, the assisted beam,
// freehand sampling and closing, the preview and markers, refusal texts, and the GUI bands.
#include "game/build/editor/editor_scene_loop.hpp"

#include <gtest/gtest.h>

namespace game {
namespace {

using Probe = S1BuildEditorControllerProbe;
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
    void Freehand() { Probe::SmartFrameAssist(*editor) = false; }
    /// Puts a design in place as one accepted edit.
    void Seed(const std::vector<std::vector<Vec2>>& strokes) {
        for (const auto& stroke : strokes)
            editor->Execute(
                [&](EditableBlueprint& d) {
                    return BlueprintOperations::AddPolyline(d, stroke, Probe::Rules(*editor));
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
        EXPECT_EQ(S1BuildEditorController::SnapToGrid({in, in}), (Vec2{out, out})) << in;
}

TEST_F(FrameToolTest, AssistedDragDrawsOneSnappedBeamAndStoresIt) {
    Start();
    loop.DragWorld({-1.0f, 2.0f}, {1.04f, 2.07f});
    ASSERT_EQ(Design().beams.size(), 1u);
    EXPECT_EQ(NodeAt(0), (Vec2{-1.0f, 2.0f}));
    EXPECT_NEAR(NodeAt(1).x, 1.0f, Eps) << "2.0 m at 0 degrees";
    EXPECT_NEAR(NodeAt(1).y, 2.0f, Eps);
    EXPECT_EQ(Probe::Message(*editor), "车架已添加");
    EXPECT_EQ(Probe::History(*editor).UndoDepth(), 1u);
    EXPECT_EQ(S2Progress::LoadBlueprint(1), Design());
    EXPECT_TRUE(Probe::DrawWorld(*editor).empty());
    EXPECT_EQ(Probe::Preview(*editor)->PositionCount(), 0);
    EXPECT_FALSE(Probe::DrawStartMarker(*editor)->ActiveSelf());
    EXPECT_FALSE(Probe::DrawEndMarker(*editor)->ActiveSelf());
    EXPECT_NE(Probe::View(*editor)->Object().FindChild("Beam_3"), nullptr) << "the view was rebuilt";
}

TEST_F(FrameToolTest, StrokeInProgressShowsPreviewMarkersLengthAndAngle) {
    Start();
    loop.MouseDown(loop.ScreenOf({0.0f, 2.0f}));
    EXPECT_TRUE(Probe::DrawStartMarker(*editor)->ActiveSelf());
    loop.MouseMove(loop.ScreenOf({0.0f, 3.5f}));
    EXPECT_EQ(Probe::DrawWorld(*editor).size(), 2u);
    EXPECT_NEAR(Probe::DrawLength(*editor), 1.5f, Eps);
    EXPECT_NEAR(Probe::DrawAngle(*editor), 90.0f, Eps);
    EXPECT_EQ(Probe::Preview(*editor)->PositionCount(), 2);
    EXPECT_EQ(Probe::DrawEndMarker(*editor)->Position().XY(), Probe::DrawWorld(*editor).back());
    EXPECT_EQ(Probe::DrawLabelWorld(*editor), Probe::DrawWorld(*editor).back());
    loop.MouseMove(loop.ScreenOf({-2.0f, 2.0f}));
    EXPECT_NEAR(Probe::DrawAngle(*editor), 0.0f, 1e-3f) << "a leftward beam reads like a rightward one";
    loop.MouseMove(loop.ScreenOf({2.0f, 2.0f}));
    EXPECT_NEAR(Probe::DrawAngle(*editor), 0.0f, 1e-3f);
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
                return BlueprintOperations::AddPolyline(d, stroke, Probe::Rules(e));
            },
            "ok", "refused");
        const EditableBlueprint before = e.CurrentBlueprint();
        // A stroke to fresh ground needs new nodes; in the last case it is a tap, a zero-length request.
        if (c.maxBeams == 60)
            own.TapWorld({2.0f, 3.0f});
        else
            own.DragWorld({1.0f, 3.0f}, {2.0f, 3.0f});
        EXPECT_EQ(Probe::Message(e), c.expected);
        EXPECT_EQ(e.CurrentBlueprint(), before);
        EXPECT_EQ(Probe::History(e).UndoDepth(), 1u);
    }
}

TEST_F(FrameToolTest, TapBesideAGridPointIsAZeroLengthRequestToo) {
    Start();
    loop.TapWorld({0.1f, 2.08f});
    EXPECT_TRUE(Design().beams.empty());
    EXPECT_EQ(Probe::Message(*editor), "线段过短、超出幕布或与已有车架重复");
}

TEST_F(FrameToolTest, FreehandSamplesTheGridOnlyAfterEnoughTravel) {
    Start();
    Freehand();
    const Vec2 start = loop.ScreenOf({-1.0f, 2.0f});
    loop.MouseDown(start);
    loop.MouseMove(start + Vec2(11.0f, 0.0f)); // below the 12 px sample distance: nothing at all
    EXPECT_EQ(Probe::DrawWorld(*editor).size(), 1u);
    EXPECT_EQ(Probe::DrawEndMarker(*editor)->Position().XY(), (Vec2{-1.0f, 2.0f}));
    loop.MouseMove(start + Vec2(40.0f, 0.0f));
    ASSERT_EQ(Probe::DrawWorld(*editor).size(), 2u);
    const Vec2 q = Probe::DrawWorld(*editor)[1];
    EXPECT_EQ(q, S1BuildEditorController::SnapToGrid(q)) << "on the 0.25 m grid";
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
    Probe::SmartFrameAssist(e) = false;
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
        EXPECT_TRUE(Probe::DrawWorld(*editor).empty()) << "the press never reached the tool";
    }
    // A drag released over the drawer loses its release: the stroke stays half-finished, then the next
    // press replaces it.
    loop.MouseDown({500.0f, 300.0f});
    loop.MouseMove({800.0f, 300.0f});
    loop.MouseMove({950.0f, 300.0f});
    loop.MouseUp({950.0f, 300.0f});
    EXPECT_TRUE(Design().beams.empty());
    EXPECT_EQ(Probe::DrawWorld(*editor).size(), 2u);
    EXPECT_TRUE(Probe::DrawEndMarker(*editor)->ActiveSelf());
    loop.MouseDown({300.0f, 300.0f});
    EXPECT_EQ(Probe::DrawWorld(*editor).size(), 1u);
    loop.MouseUp({300.0f, 200.0f});
    EXPECT_EQ(Design().beams.size(), 1u);

    // With the drawer collapsed its band belongs to the canvas (once a frame has drawn it collapsed).
    Probe::DrawerExpanded(*editor) = false;
    host::Image drawn;
    loop.CaptureFrame(drawn);
    loop.MouseDown({1000.0f, 300.0f});
    EXPECT_EQ(Probe::DrawWorld(*editor).size(), 1u);
}

TEST_F(FrameToolTest, OverBudgetStrokeStaysWithTheWarning) {
    BuildRules rules;
    S1BuildEditorController& e = loop.Start({}, rules);
    Probe::MutableRules(e).budget = 1.0f; // below the 2 m beam's cost of 2
    loop.DragWorld({-1.0f, 2.0f}, {1.0f, 2.0f});
    ASSERT_EQ(e.CurrentBlueprint().beams.size(), 1u);
    EXPECT_EQ(Probe::Message(e), "材料超出：超过预算 1.0 C，请减少材料后发车");

    Probe::MutableRules(e).budget = 4.0f - 0.001f; // exactly 0.001 over with the second beam
    loop.DragWorld({-1.0f, 3.0f}, {1.0f, 3.0f});
    ASSERT_EQ(e.CurrentBlueprint().beams.size(), 2u);
    EXPECT_EQ(Probe::Message(e), "车架已添加");
}

} // namespace
} // namespace game
