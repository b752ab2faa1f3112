// The part, move and delete tools driven through the mouse: the placement ghost with its colour, snap
// feedback and reasons, placement on release, moving nodes and parts, and what the delete tool picks.
#include "game/build/editor/editor_scene_loop.hpp"
#include "game/vehicle/prototype_sprites.hpp"
#include "game/vehicle/sci_fi_visuals.hpp"

#include <fixtures/blueprint_fixtures.hpp>
#include <gtest/gtest.h>

namespace game {
namespace {

// Tolerance for sizes and for positions snapped to the beam or the grid. Wheel and ghost positions
// that follow the pointer through the screen conversion get a looser 1e-3.
constexpr float Eps = 1e-4f;

/// A bare frame: one beam along y = 1 from x = -2 to 2.
EditableBlueprint Beam() {
    // The stroke becomes two nodes, nodes[0] at (-2, 1) and nodes[1] at (2, 1), joined by one
    // beam. The move test relies on that order.
    EditableBlueprint design;
    design.id = "beam";
    const std::vector<Vec2> stroke{{-2.0f, 1.0f}, {2.0f, 1.0f}};
    BlueprintOperations::AddPolyline(design, stroke, BuildRules{});
    return design;
}

// Gives each test a scene loop of its own and shorthand for dragging parts. Start must run before
// Design, Use or the drag helpers, because the editor pointer is null and no scene has been
// started until then.
class PartToolsTest : public ::testing::Test {
protected:
    // Stores the design as level 1's before the scene starts, so that the editor opens with it
    // already loaded. Saving it afterwards would leave the running editor on another blueprint.
    S1BuildEditorController& Start(const EditableBlueprint& design, BuildRules rules = {}) {
        loop.Progress().SaveBlueprint(1, design);
        editor = &loop.Start({}, rules);
        return *editor;
    }
    const EditableBlueprint& Design() const { return editor->CurrentBlueprint(); }
    // Sets the selected tool directly in the panel state, so these tests don't depend on the tool
    // buttons.
    void Use(BuildTool tool) { editor->Panels().tool = tool; }
    /// Metres a part rides above a finger at the assembly zoom (2 x 5.5 x 30 / 720).
    float Lift() const { return 2.0f * loop.Camera().OrthographicSize() * 30.0f / 720.0f; }
    /// The mouse position that holds the part at `part`: a mouse lifts nothing.
    Vec2 FingerFor(Vec2 part) const { return part; }
    // Presses one metre to the left of the target and then moves onto it, so the ghost has to
    // follow a real drag. The button stays down, and the caller decides where to release it.
    void HoldPartAt(Vec2 part) {
        loop.MouseDown(loop.ScreenOf(FingerFor(part) + Vec2(-1.0f, 0.0f)));
        loop.MouseMove(loop.ScreenOf(FingerFor(part)));
    }
    void DropPartAt(Vec2 part) {
        HoldPartAt(part);
        loop.MouseUp(loop.ScreenOf(FingerFor(part)));
    }

    // Mutable so that the const helper Lift can ask the loop for its camera.
    mutable test::EditorSceneLoop loop;
    // Set by Start and owned by the loop; the fixture never deletes it.
    S1BuildEditorController* editor = nullptr;
};

TEST_F(PartToolsTest, APartRidesAboveAFingerButSitsAtTheMouse) {
    Start(Beam());
    Use(BuildTool::SmallWheel);
    using Kind = host::InputEvent::Kind;
    const Vec2 at{-1.5f, 1.1f};
    // The finger goes down about 0.46 m below the wanted spot, so the lifted part should be
    // exactly at `at`. The release is made from the same point, and the wheel must land under the
    // ghost, not under the finger.
    loop.RunFrame({host::InputEvent::Finger(Kind::FingerDown, 1, loop.ScreenOf(at - Vec2(0.0f, Lift())))});
    loop.RunFrame({host::InputEvent::Finger(Kind::FingerMove, 1, loop.ScreenOf(at - Vec2(0.0f, Lift())))});
    EXPECT_NEAR(test::Named(*editor, "Part Ghost")->Position().y, at.y, 1e-3f) << "30 px above the finger";
    loop.RunFrame({host::InputEvent::Finger(Kind::FingerUp, 1, loop.ScreenOf(at - Vec2(0.0f, Lift())))});
    ASSERT_EQ(Design().wheels.size(), 1u);
    EXPECT_NEAR(Design().wheels[0].position.x, at.x, 1e-3f);

    // The wheel tool is still selected, so the same kind of drag now comes from the mouse and must
    // show no lift.
    HoldPartAt({1.5f, 1.1f});
    EXPECT_NEAR(test::Named(*editor, "Part Ghost")->Position().y, 1.1f, 1e-3f) << "right at the mouse";
}

// Follows one placement from drag to release. The wheel is held 0.1 m above the beam: the ghost
// stays with the mouse at y = 1.1, while the snap point shows where the wheel will really go, y =
// 1.0.
TEST_F(PartToolsTest, WheelDraggedOntoTheFrameShowsTheValidGhostAndLandsOnRelease) {
    Start(Beam());
    Use(BuildTool::SmallWheel);
    HoldPartAt({-1.5f, 1.1f});
    EXPECT_TRUE(editor->Parts().Dragging());
    EXPECT_TRUE(editor->Parts().SnapValid());
    EXPECT_EQ(editor->Parts().GhostReason(), "");
    const host::GameObject* ghost = test::Named(*editor, "Part Ghost");
    ASSERT_TRUE(ghost->ActiveSelf());
    EXPECT_NEAR(ghost->Position().x, -1.5f, 1e-3f);
    EXPECT_NEAR(ghost->Position().y, 1.1f, 1e-3f) << "right at the mouse";
    EXPECT_EQ(test::NamedComponent<host::SpriteRenderer>(*editor, "Part Ghost")->Color(),
              SciFiVisuals::CyanSoft);
    EXPECT_EQ(test::NamedComponent<host::SpriteRenderer>(*editor, "Part Ghost")->Sprite(),
              PrototypeSprites::Circle());
    EXPECT_NEAR(ghost->LocalScale().x, 0.9f, Eps);
    const host::GameObject* point = test::Named(*editor, "Snap Point");
    ASSERT_TRUE(point->ActiveSelf());
    EXPECT_NEAR(point->Position().y, 1.0f, Eps) << "on the beam";
    ASSERT_TRUE(test::NamedComponent<host::LineRenderer>(*editor, "Snap Connection")->Object().ActiveSelf());
    EXPECT_EQ(test::NamedComponent<host::LineRenderer>(*editor, "Snap Connection")->PositionCount(), 2);
    // The snap label is anchored to the snap point, not to the ghost.
    EXPECT_EQ(editor->Parts().SnapLabelWorld(), point->Position().XY());

    loop.MouseUp(loop.ScreenOf(FingerFor({-1.5f, 1.1f})));
    ASSERT_EQ(Design().wheels.size(), 1u);
    EXPECT_NEAR(Design().wheels[0].position.x, -1.5f, 1e-3f);
    EXPECT_NEAR(Design().wheels[0].position.y, 1.0f, Eps);
    EXPECT_EQ(Design().wheels[0].size, WheelSize::Small);
    EXPECT_EQ(editor->Session().Message(), "轮胎已安装");
    // The feedback objects are hidden rather than destroyed, which is why the pointers taken
    // during the drag can still be read here.
    EXPECT_FALSE(ghost->ActiveSelf());
    EXPECT_FALSE(point->ActiveSelf());
    EXPECT_FALSE(test::NamedComponent<host::LineRenderer>(*editor, "Snap Connection")->Object().ActiveSelf());
    EXPECT_FALSE(editor->Parts().Dragging());
    // The release also saves: the stored design for level 1 matches the edited one without a
    // separate save.
    EXPECT_EQ(loop.Progress().LoadBlueprint(1), Design());
}

// Each case holds a part over a spot that can't take it and checks the ghost's reason, then the
// message after the release. The two texts are the same except for an engine off the frame, which
// has a refusal of its own.
TEST_F(PartToolsTest, GhostReasonsAndTheTextsOfRefusedReleases) {
    struct Case {
        const char* what;
        BuildTool tool;
        int maxWheels, maxEngines;
        Vec2 at;
        const char* reason;  // of the ghost over `at`
        const char* refusal; // shown after the release there
    };
    const char* offFrame = "请拖到车架接口，出现蓝色连接线后松手";
    // The design already has a small wheel at (-1.5, 1). A large wheel at -0.9 is 0.6 m from it,
    // while their radii add up to 0.45 + 0.75 = 1.2 m, so they would overlap. With the wheel limit
    // reached, a spot off the frame still gives the off-frame reason: the frame is tested before
    // the limit.
    const Case cases[] = {
        {"wheel off the frame", BuildTool::SmallWheel, 6, 4, {0.0f, 3.0f}, offFrame, offFrame},
        {"wheel next to another",
         BuildTool::LargeWheel,
         6,
         4,
         {-0.9f, 1.0f},
         "轮胎距离过近，会产生碰撞干涉",
         "轮胎距离过近，会产生碰撞干涉"},
        {"wheel limit over the frame",
         BuildTool::SmallWheel,
         1,
         4,
         {1.5f, 1.0f},
         "轮胎已达到上限 1 个",
         "轮胎已达到上限 1 个"},
        {"wheel limit off the frame", BuildTool::SmallWheel, 1, 4, {1.5f, 3.0f}, offFrame, offFrame},
        {"engine limit",
         BuildTool::Engine,
         6,
         1,
         {1.0f, 1.0f},
         "本关最多安装 1 个发动机",
         "本关最多安装 1 个发动机"},
        {"engine off the frame",
         BuildTool::Engine,
         6,
         4,
         {1.0f, 3.0f},
         offFrame,
         "发动机未吸附到车架，请拖到蓝色连接线位置"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh loop per case, because the rules are handed over at the start and a design left
        // by one case would change the next.
        test::EditorSceneLoop own;
        EditableBlueprint design = Beam();
        design.wheels.push_back({design.AllocateId(), {-1.5f, 1.0f}, WheelSize::Small});
        // Level 1 allows one engine: the design holds it only where the limit is the point.
        if (c.maxEngines == 1)
            design.engines.push_back({design.AllocateId(), {0.0f, 1.0f}});
        // Saved before Start so the editor loads it; the local copy is then the reference that the
        // refused release must leave unchanged.
        own.Progress().SaveBlueprint(1, design);
        BuildRules rules;
        rules.maxWheels = c.maxWheels;
        rules.maxEngines = c.maxEngines;
        S1BuildEditorController& e = own.Start({}, rules);
        e.Panels().tool = c.tool;
        const float lift = 0.0f; // a mouse lifts nothing
        const Vec2 finger = c.at - Vec2(0.0f, lift);
        // Press and move go to the same point. The ghost has to be read between the move and the
        // release, since the release clears its reason.
        own.MouseDown(own.ScreenOf(finger));
        own.MouseMove(own.ScreenOf(finger));
        EXPECT_EQ(e.Parts().GhostReason(), c.reason);
        EXPECT_FALSE(e.Parts().SnapValid());
        EXPECT_EQ(test::NamedComponent<host::SpriteRenderer>(e, "Part Ghost")->Color(), SciFiVisuals::Danger);
        // The snap point appears whenever the part is over the frame, even if a limit or another
        // wheel forbids it there, and stays hidden only for the off-frame reason. Converting to
        // std::string compares the text instead of the pointers.
        EXPECT_EQ(test::Named(e, "Snap Point")->ActiveSelf(), std::string(c.reason) != offFrame);
        own.MouseUp(own.ScreenOf(finger));
        EXPECT_EQ(e.Session().Message(), c.refusal);
        EXPECT_EQ(e.CurrentBlueprint(), design);
        EXPECT_EQ(e.Parts().GhostReason(), "") << "the release hides the feedback";
    }
}

TEST_F(PartToolsTest, TheReleaseIsJudgedWhereItHappens) {
    Start(Beam());
    Use(BuildTool::SmallWheel);
    HoldPartAt({1.0f, 1.0f}); // valid over the frame…
    ASSERT_TRUE(editor->Parts().SnapValid());
    // No move is sent before this release, so the last ghost is still the valid one over the beam.
    // A release that trusted it would install the wheel. The spot is 2.5 m above the beam, and the
    // general text appears because a valid ghost has no reason to pass on.
    loop.MouseUp(loop.ScreenOf(FingerFor({1.0f, 3.5f}))); // …released far off it
    EXPECT_TRUE(Design().wheels.empty());
    EXPECT_EQ(editor->Session().Message(), "请拖到车架附近") << "no reason was left by the last ghost";

    Use(BuildTool::Engine);
    // Held 0.2 m above the beam, the engine snaps down to y = 1.
    DropPartAt({0.5f, 1.2f});
    ASSERT_EQ(Design().engines.size(), 1u);
    EXPECT_NEAR(Design().engines[0].position.y, 1.0f, Eps);
    EXPECT_EQ(editor->Session().Message(), "发动机已安装");
}

// Wheel ghosts are scaled to the wheel's diameter, 2 × 0.45 and 2 × 0.75, while the engine is a
// 0.62 by 0.46 box drawn with the plain white sprite.
TEST_F(PartToolsTest, GhostShapeFollowsThePart) {
    Start(Beam());
    const std::pair<BuildTool, Vec2> cases[] = {{BuildTool::Engine, {0.62f, 0.46f}},
                                                {BuildTool::SmallWheel, {0.9f, 0.9f}},
                                                {BuildTool::LargeWheel, {1.5f, 1.5f}}};
    for (auto [tool, size] : cases) {
        Use(tool);
        HoldPartAt({0.0f, 3.0f});
        EXPECT_NEAR(test::Named(*editor, "Part Ghost")->LocalScale().x, size.x, Eps);
        EXPECT_NEAR(test::Named(*editor, "Part Ghost")->LocalScale().y, size.y, Eps);
        EXPECT_EQ(test::NamedComponent<host::SpriteRenderer>(*editor, "Part Ghost")->Sprite(),
                  tool == BuildTool::Engine ? PrototypeSprites::White() : PrototypeSprites::Circle());
        // Releasing 2 m above the beam installs nothing, so the next tool starts from the same
        // bare frame.
        loop.MouseUp(loop.ScreenOf(FingerFor({0.0f, 3.0f})));
    }
}

TEST_F(PartToolsTest, MoveShowsTheHandleAndMovesTheNodeToTheReleaseGridPoint) {
    Start(Beam());
    Use(BuildTool::Move);
    // A press near a node picks it and puts the handle on the node itself, not at the mouse.
    loop.MouseDown(loop.ScreenOf({-1.8f, 1.1f})); // 0.22 m from node (-2, 1)
    const host::GameObject* handle = test::Named(*editor, "Edit Handle");
    ASSERT_TRUE(handle->ActiveSelf());
    EXPECT_EQ(handle->Position().XY(), (Vec2{-2.0f, 1.0f}));
    loop.MouseMove(loop.ScreenOf({-1.9f, 2.1f}));
    EXPECT_NEAR(handle->Position().x, -2.0f, Eps) << "the handle follows on the grid";
    EXPECT_NEAR(handle->Position().y, 2.0f, Eps);
    loop.MouseUp(loop.ScreenOf({-1.9f, 2.1f}));
    EXPECT_FALSE(handle->ActiveSelf());
    // The node goes to the grid point nearest the release: (-1.9, 2.1) gives (-2, 2).
    EXPECT_EQ(Design().nodes[0].position, (Vec2{-2.0f, 2.0f}));
    EXPECT_EQ(editor->Session().Message(), "位置已调整");

    // A tap near a node is still a move, to the grid point nearest the release.
    loop.TapWorld({2.1f, 1.05f});
    // The tap is 0.11 m from the node and rounds back to (2, 1), so the position stays the same
    // but the move still counts as a success.
    EXPECT_EQ(Design().nodes[1].position, (Vec2{2.0f, 1.0f}));
    EXPECT_EQ(editor->Session().Message(), "位置已调整");

    // Nothing picked: refused, and no handle shown for an empty spot.
    const EditableBlueprint before = Design();
    // Nothing lies near (0, 4): the beam now runs from (-2, 2) to (2, 1). The release must
    // therefore change nothing, wherever it happens.
    loop.MouseDown(loop.ScreenOf({0.0f, 4.0f}));
    EXPECT_FALSE(handle->ActiveSelf());
    loop.MouseUp(loop.ScreenOf({1.0f, 4.0f}));
    EXPECT_EQ(Design(), before);
    EXPECT_EQ(editor->Session().Message(), "位置无效：请保持轮胎间距并连接到车架");
}

TEST_F(PartToolsTest, MoveCarriesAPartWithoutAHandle) {
    EditableBlueprint design = Beam();
    // Written straight into the design, because the engine tool refuses a spot this far off the
    // frame. The nearest node is about 2.24 m away, so the press can pick only the engine.
    design.engines.push_back({design.AllocateId(), {0.0f, 2.0f}}); // left loose, a metre above the beam
    Start(design);
    Use(BuildTool::Move);
    loop.MouseDown(loop.ScreenOf({0.0f, 2.0f}));
    EXPECT_FALSE(test::Named(*editor, "Edit Handle")->ActiveSelf()) << "no node within reach";
    // Released 0.05 m above the beam, the engine snaps onto it at y = 1. There is no move event in
    // between: the release point alone decides.
    loop.MouseUp(loop.ScreenOf({1.0f, 1.05f}));
    ASSERT_EQ(Design().engines.size(), 1u);
    EXPECT_NEAR(Design().engines[0].position.x, 1.0f, Eps);
    EXPECT_NEAR(Design().engines[0].position.y, 1.0f, Eps);
}

// Wheel and engine share the point (1, 1), 0.22 m from the tap, and the beam is nearer still at
// 0.1 m. The kind of part therefore decides what goes first, not the distance.
TEST_F(PartToolsTest, DeleteTakesWheelsBeforeEnginesBeforeBeamsOnReleaseOnly) {
    EditableBlueprint design = Beam();
    design.wheels.push_back({design.AllocateId(), {1.0f, 1.0f}, WheelSize::Small});
    design.engines.push_back({design.AllocateId(), {1.0f, 1.0f}});
    Start(design);
    Use(BuildTool::Delete);
    const Vec2 at = loop.ScreenOf({1.2f, 1.1f});
    loop.MouseDown(at);
    loop.MouseMove(at);
    EXPECT_EQ(Design(), design) << "press and hold do nothing";
    loop.MouseUp(at);
    EXPECT_TRUE(Design().wheels.empty());
    EXPECT_EQ(Design().engines.size(), 1u);
    EXPECT_EQ(editor->Session().Message(), "已删除");
    loop.TapWorld({1.2f, 1.1f});
    EXPECT_TRUE(Design().engines.empty());
    EXPECT_EQ(Design().beams.size(), 1u);
    loop.TapWorld({1.2f, 1.1f});
    EXPECT_TRUE(Design().beams.empty());
    EXPECT_TRUE(Design().nodes.empty()) << "unused nodes go with their beam";
    loop.TapWorld({1.2f, 1.1f});
    EXPECT_EQ(editor->Session().Message(), "这里没有可删除对象");
    // Three deletions make three undo steps; the fourth tap found nothing and must not add one.
    EXPECT_EQ(editor->Session().History().UndoDepth(), 3u);

    // Out of reach: 1.6 x 0.28 = 0.448 m.
    editor->Session().History().Undo();
    loop.TapWorld({1.2f, 1.5f});
    EXPECT_EQ(editor->Session().Message(), "这里没有可删除对象");
    EXPECT_EQ(Design().beams.size(), 1u);
}

} // namespace
} // namespace game
