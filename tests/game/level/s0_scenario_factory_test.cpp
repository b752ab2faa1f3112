// The courses: every piece of every scenario and level where it belongs, as a static collider with its
// own material and look, plus the markers and the finish line.
#include "game/level/built_in_courses.hpp"
#include "game/level/s0_scenario_factory.hpp"
#include "game/vehicle/prototype_sprites.hpp"
#include "game/vehicle/sci_fi_visuals.hpp"
#include "host/physics/box_collider_2d.hpp"
#include "host/physics/rigidbody_2d.hpp"
#include "host/render/sprite_renderer.hpp"
#include "host/scene/scene.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace game {
namespace {

// Tests that build courses with the factory and then inspect the object tree it leaves in the
// scene. A table lists the colliding pieces for pairs of scenario and level, and one test walks
// that table, comparing pieces by index, so creation order is part of what is checked. The
// remaining tests look up markers by name and compare their place, colour and drawing order. Most
// of them go through the fixture, which owns the scene and the configuration; whatever a test
// changes in the configuration has to be set before it builds. A last test looks at the built-in
// course data without a scene.
constexpr float Eps = 1e-4f;

// Position and size of one piece in world units, with the angle in degrees, positive when the
// right end is higher. Slope15 shows how these fit together: a 5 by 0.5 box centred at (9.48,
// 0.406) and turned by 15 has its upper left corner at about (7.0, 0.0) and its upper right one at
// about height 1.294, which is the plateau's top, 0.794 + 0.5.
struct ExpectedPiece {
    std::string name;
    bool obstacle;
    Vec2 centre;
    Vec2 size;
    float angle;
};

// Covers x from -4 to -3.5 and y from -0.5 to 2.5, so it reaches below the ground's top at 0 and
// leaves no gap under it. It closes the list of every case below, even that of an unknown
// scenario.
const ExpectedPiece Wall{"StartSafetyWall", false, {-3.75f, 1}, {0.5f, 3}, 0};

// One row of the table. The pieces are matched by index, so a new piece has to be inserted at the
// place where the factory creates it; appending it after the wall would shift the comparison.
struct CourseCase {
    const char* label;
    S0Scenario scenario;
    int level;
    std::vector<ExpectedPiece> pieces; // in creation order, the safety wall last
};

// The ground pieces also fix where a pit lies. In the prototype the left ground ends at 1.75 +
// 5.75 = 7.5 and the right one starts at 12.5 - 4 = 8.5, a gap of 1; on level 3 they end and start
// at 10 and 12, a gap of 2. The marker tests further down expect the same edges and centres, so a
// change here has to be made there too.
std::vector<CourseCase> CourseCases() {
    // Flat on level 2 repeats the prototype's ground because that level has no flat course of its
    // own. The value 7 matches no scenario and has to yield a root holding just the wall.
    return {
        {"flat level 1",
         S0Scenario::Flat,
         1,
         {{"Flat", false, {18, -0.5f}, {46, 1}, 0},
          {"L1_JumpUp", true, {6.7f, 0.15f}, {2.1f, 0.28f}, 10},
          {"L1_JumpDown", true, {8.55f, 0.15f}, {2.1f, 0.28f}, -10},
          {"L1_RippleUp", true, {15.8f, 0.09f}, {1.65f, 0.2f}, 6},
          {"L1_RippleDown", true, {17.25f, 0.09f}, {1.65f, 0.2f}, -6},
          Wall}},
        {"flat level 4",
         S0Scenario::Flat,
         4,
         {{"L4_StartDeck", false, {1, -0.5f}, {10, 1}, 0},
          {"L4_RampUpA", true, {7.2f, 0.35f}, {3.2f, 0.3f}, 15},
          {"L4_DeckA", true, {11.25f, 0.4f}, {5.2f, 0.8f}, 0},
          {"L4_RampDownA", true, {15.3f, 0.4f}, {3.2f, 0.3f}, -15},
          {"L4_LandingA", true, {19, 0.075f}, {4.5f, 0.15f}, 0},
          {"L4_RampUpB", true, {22.7f, 0.42f}, {3.2f, 0.3f}, 15},
          {"L4_DeckB", true, {27.2f, 0.5f}, {5.8f, 1}, 0},
          {"L4_RampDownB", true, {31.8f, 0.45f}, {3.2f, 0.3f}, -15},
          {"L4_LandingB", true, {36, 0.1f}, {4.8f, 0.2f}, 0},
          {"L4_RampUpC", true, {40, 0.47f}, {2.8f, 0.26f}, 12},
          {"L4_FinishDeck", true, {43.5f, 0.45f}, {7.5f, 0.9f}, 0},
          {"L4_GoalPlatform", true, {49.5f, 0.45f}, {8.5f, 0.9f}, 0},
          Wall}},
        {"flat prototype", S0Scenario::Flat, 0, {{"Flat", false, {7, -0.5f}, {24, 1}, 0}, Wall}},
        {"flat level 2 takes the plain ground",
         S0Scenario::Flat,
         2,
         {{"Flat", false, {7, -0.5f}, {24, 1}, 0}, Wall}},
        {"slope prototype",
         S0Scenario::Slope,
         0,
         {{"Approach", false, {2, -0.5f}, {12, 1}, 0},
          {"Slope15", false, {9.48f, 0.406f}, {5, 0.5f}, 15},
          {"Plateau", false, {15.7f, 0.794f}, {7.5f, 1}, 0},
          Wall}},
        {"slope level 2",
         S0Scenario::Slope,
         2,
         {{"Approach", false, {2, -0.5f}, {12, 1}, 0},
          {"Slope15", false, {9.48f, 0.406f}, {5, 0.5f}, 15},
          {"Plateau", false, {15.7f, 0.794f}, {7.5f, 1}, 0},
          {"RecoveryRun", false, {28.5f, 0.794f}, {19, 1}, 0},
          {"L2_ReboundUp", true, {22.25f, 1.4f}, {2.05f, 0.28f}, 8},
          {"L2_ReboundDown", true, {24.05f, 1.4f}, {2.05f, 0.28f}, -8},
          {"L2_FinalRippleUp", true, {29.25f, 1.38f}, {1.6f, 0.2f}, 5},
          {"L2_FinalRippleDown", true, {30.65f, 1.38f}, {1.6f, 0.2f}, -5},
          Wall}},
        {"pit prototype",
         S0Scenario::Pit,
         0,
         {{"Left", false, {1.75f, -0.5f}, {11.5f, 1}, 0}, {"Right", false, {12.5f, -0.5f}, {8, 1}, 0}, Wall}},
        {"pit level 3",
         S0Scenario::Pit,
         3,
         {{"Left", false, {3, -0.5f}, {14, 1}, 0},
          {"Right", false, {30, -0.5f}, {36, 1}, 0},
          {"L3_LandingUp", true, {14.45f, 0.13f}, {2.1f, 0.28f}, 7},
          {"L3_LandingDown", true, {16.25f, 0.13f}, {2.1f, 0.28f}, -7},
          {"L3_FinalWaveUp", true, {27.65f, 0.09f}, {1.8f, 0.2f}, 6},
          {"L3_FinalWaveDown", true, {29.25f, 0.09f}, {1.8f, 0.2f}, -6},
          Wall}},
        {"unknown scenario", static_cast<S0Scenario>(7), 0, {Wall}},
    };
}

// Collects the direct children that carry a box collider, in child order, which is the order the
// table relies on. Markers and the death zone have no collider and drop out, so the same list is
// expected with and without guides. The pointers are borrowed from the root and must not be used
// after it is destroyed.
std::vector<const host::GameObject*> Colliding(const host::GameObject& root) {
    std::vector<const host::GameObject*> pieces;
    for (const auto& child : root.Children())
        if (child->GetComponent<host::BoxCollider2D>() != nullptr)
            pieces.push_back(child.get());
    return pieces;
}

// Compares one built piece with its row, from the transform through the collider and material to
// the look. An ASSERT in here leaves only this helper, not the calling test, so the caller goes on
// to the next piece; the trace tells which piece failed.
void ExpectPiece(const host::GameObject* piece, const ExpectedPiece& expected, float friction) {
    SCOPED_TRACE(expected.name);
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->Name(), expected.name);
    EXPECT_NEAR(piece->Position().x, expected.centre.x, Eps);
    EXPECT_NEAR(piece->Position().y, expected.centre.y, Eps);
    EXPECT_NEAR(piece->Rotation(), expected.angle, Eps);
    EXPECT_EQ(piece->Layer(), 0);
    // Neither the piece nor a parent may have a rigidbody, since a body would turn the static
    // collider into part of something that can move.
    EXPECT_EQ(piece->GetComponentInParent<host::Rigidbody2D>(), nullptr);

    const auto* collider = piece->GetComponent<host::BoxCollider2D>();
    ASSERT_NE(collider, nullptr);
    EXPECT_NEAR(collider->Size().x, expected.size.x, Eps);
    EXPECT_NEAR(collider->Size().y, expected.size.y, Eps);
    const auto& material = collider->SharedMaterial();
    ASSERT_TRUE(material);
    // The material's name contains the piece's name, so a material shared between two pieces would
    // fail here for at least one of them.
    EXPECT_EQ(material->name, "S0_Ground_" + expected.name);
    EXPECT_FLOAT_EQ(material->friction, friction);
    EXPECT_FLOAT_EQ(material->bounciness, 0.0f);

    const char* viewName = expected.obstacle ? "ObstacleView" : "View";
    // The look has to be the single child, which also makes front() on the next line valid.
    ASSERT_EQ(piece->Children().size(), 1u);
    const host::GameObject& view = *piece->Children().front();
    EXPECT_EQ(view.Name(), viewName);
    // The comparison works both ways: an obstacle without the band fails, and so does plain ground
    // that has one.
    EXPECT_EQ(view.FindChild("HazardBand") != nullptr, expected.obstacle);
    // Every platform look draws behind the vehicle; tall pieces are pillars without a body layer.
    for (const auto& layer : view.Children())
        EXPECT_GE(layer->GetComponent<host::SpriteRenderer>()->SortingOrder(), -10) << layer->Name();
    // A look has either a Body or, for pillars, an OuterHousing. The colour and the exact order of
    // -10 are checked only for a Body; the size check after the branch applies to whichever was
    // found.
    const host::GameObject* outline = view.FindChild("Body");
    if (outline != nullptr) {
        const auto* renderer = outline->GetComponent<host::SpriteRenderer>();
        EXPECT_EQ(renderer->SortingOrder(), -10);
        EXPECT_EQ(renderer->Color(),
                  expected.obstacle ? S0ScenarioFactory::ObstacleColor : S0ScenarioFactory::GroundColor);
    } else {
        outline = view.FindChild("OuterHousing");
    }
    // The look covers exactly the collider.
    ASSERT_NE(outline, nullptr);
    EXPECT_NEAR(outline->LocalScale().x, expected.size.x, Eps);
    EXPECT_NEAR(outline->LocalScale().y, expected.size.y, Eps);
}

class S0ScenarioFactoryTest : public ::testing::Test {
protected:
    // Builds a course in the fixture's scene and returns its root, which the scene owns. A goal of
    // -1 asks for the scenario's default. The checkpoints are moved into a member, so the list
    // outlives the call and stays until the next Build replaces it.
    host::GameObject& Build(S0Scenario scenario, float goal, int level, std::vector<float> checkpoints,
                            bool guides) {
        _checkpoints = std::move(checkpoints);
        return S0ScenarioFactory::CreateGround(scene, scenario, config, goal, level, _checkpoints, guides);
    }

    const host::GameObject* Child(const host::GameObject& root, const char* name) const {
        return root.FindChild(name);
    }

    // Shared by all builds of one test, so earlier roots remain beside later ones unless the test
    // destroys them. Each test gets a fresh fixture and with it an empty scene.
    host::Scene scene{"Course", {}};
    S0PrototypeConfig config;

private:
    std::vector<float> _checkpoints;
};

TEST_F(S0ScenarioFactoryTest, EveryCourseBuildsItsPiecesInOrder) {
    config.wheelFriction = 0.9f;
    for (const CourseCase& c : CourseCases()) {
        // Guides add markers but no colliders, so both passes expect the same pieces.
        for (bool guides : {false, true}) {
            SCOPED_TRACE(std::string(c.label) + (guides ? " with guides" : " without guides"));
            host::GameObject& root = Build(c.scenario, -1, c.level, {}, guides);
            EXPECT_EQ(root.Name(), "Ground_" + ScenarioName(c.scenario));
            EXPECT_EQ(root.Parent(), nullptr);
            EXPECT_EQ(root.Position(), host::Vec3(0, 0, 0));
            const auto pieces = Colliding(root);
            // Has to be an ASSERT: the loop below indexes both lists with the same counter and
            // would run past the shorter expected list otherwise.
            ASSERT_EQ(pieces.size(), c.pieces.size());
            for (std::size_t i = 0; i < pieces.size(); ++i)
                ExpectPiece(pieces[i], c.pieces[i], 0.9f);
            // Destroying and then flushing clears the course before the next one is built, so the
            // rounds do not pile up in the scene.
            scene.Destroy(root);
            scene.FlushDestroyed();
        }
    }
}

TEST_F(S0ScenarioFactoryTest, RootNamesFollowTheScenario) {
    EXPECT_EQ(Build(S0Scenario::Flat, 0, 0, {}, false).Name(), "Ground_Flat");
    EXPECT_EQ(Build(S0Scenario::Slope, 0, 0, {}, false).Name(), "Ground_Slope");
    EXPECT_EQ(Build(S0Scenario::Pit, 0, 0, {}, false).Name(), "Ground_Pit");
}

// A goal above zero wins over the configuration, as 43 does over 14. Zero, a negative value and a
// left-out argument all fall back to the scenario's own distance, and an unknown scenario takes
// the one for Flat, here 8. The three distances differ so that a mix-up between scenarios shows.
TEST_F(S0ScenarioFactoryTest, SuccessXTakesAPositiveGoalElseTheScenarioDefault) {
    config.successXFlat = 8;
    config.successXSlope = 13;
    config.successXPit = 14;
    EXPECT_FLOAT_EQ(S0ScenarioFactory::SuccessX(S0Scenario::Slope, config, 0), 13);
    EXPECT_FLOAT_EQ(S0ScenarioFactory::SuccessX(S0Scenario::Pit, config, 43), 43);
    EXPECT_FLOAT_EQ(S0ScenarioFactory::SuccessX(S0Scenario::Flat, config, -1), 8);
    EXPECT_FLOAT_EQ(S0ScenarioFactory::SuccessX(S0Scenario::Pit, config), 14);
    EXPECT_FLOAT_EQ(S0ScenarioFactory::SuccessX(static_cast<S0Scenario>(9), config), 8);
}

// Checks a purely visual object, so a collider on it is a failure. Position and scale are local:
// for a child of the root, which sits at the origin, that equals the world position, while a cap
// or dot is measured from its parent. The sprite is compared by address, so the marker must use
// the shared sprite and not an equal copy.
void ExpectMarker(const host::GameObject* marker, Vec2 position, Vec2 scale, Rgba color, int order,
                  const std::shared_ptr<host::Sprite>& sprite = PrototypeSprites::White()) {
    ASSERT_NE(marker, nullptr);
    SCOPED_TRACE(marker->Name());
    EXPECT_NEAR(marker->LocalPosition().x, position.x, Eps);
    EXPECT_NEAR(marker->LocalPosition().y, position.y, Eps);
    EXPECT_NEAR(marker->LocalScale().x, scale.x, Eps);
    EXPECT_NEAR(marker->LocalScale().y, scale.y, Eps);
    EXPECT_EQ(marker->GetComponent<host::BoxCollider2D>(), nullptr);
    const auto* renderer = marker->GetComponent<host::SpriteRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->Sprite().get(), sprite.get());
    EXPECT_EQ(renderer->Color(), color);
    EXPECT_EQ(renderer->SortingOrder(), order);
}

// The expected places follow from the prototype's gap between 7.5 and 8.5: the edge posts stand at
// its ends, the span marker is 1 wide around the middle at 8, and its dots sit half a unit to
// either side. A post of height 1.64 centred at 0.82 starts at ground height 0.
TEST_F(S0ScenarioFactoryTest, PrototypePitShowsEdgesSpanDeathZoneAndGoalMarker) {
    host::GameObject& root = Build(S0Scenario::Pit, -1, 0, {}, true);
    const Rgba orange = S0ScenarioFactory::SlopeFootColor;
    ExpectMarker(Child(root, "PitLeftEdge"), {7.5f, 0.82f}, {0.08f, 1.64f}, orange, 2);
    ExpectMarker(Child(root, "PitLeftEdge")->FindChild("Cap"), {0, 0.48f}, {3, 0.06f}, orange, 2);
    ExpectMarker(Child(root, "PitRightEdge"), {8.5f, 0.82f}, {0.08f, 1.64f}, orange, 2);
    const host::GameObject* span = Child(root, "PitSpanMarker");
    ExpectMarker(span, {8, 1.55f}, {1, 0.06f}, S0ScenarioFactory::PitSpanColor, 2);
    ASSERT_EQ(span->Children().size(), 2u);
    ExpectMarker(span->Children()[0].get(), {-0.5f, 0}, {0.18f, 0.18f}, S0ScenarioFactory::PitSpanColor, 3,
                 PrototypeSprites::Circle());
    ExpectMarker(span->Children()[1].get(), {0.5f, 0}, {0.18f, 0.18f}, S0ScenarioFactory::PitSpanColor, 3,
                 PrototypeSprites::Circle());
    EXPECT_EQ(span->Children()[0]->Name(), "Dot");

    // The death zone carries no collider, so it also stays out of the list of pieces. Its own
    // position is checked in world units and the tinted view relative to it.
    const host::GameObject* death = Child(root, "PitDeathMarker");
    ASSERT_NE(death, nullptr);
    EXPECT_NEAR(death->Position().x, 8, Eps);
    EXPECT_NEAR(death->Position().y, -2.5f, Eps);
    EXPECT_EQ(death->GetComponent<host::BoxCollider2D>(), nullptr);
    ExpectMarker(death->FindChild("View"), {0, 0}, {1, 4}, {0.85f, 0.18f, 0.12f, 0.35f}, 0);

    // The goal of -1 passed above resolves to the configured pit distance. With guides on, this
    // line marks the finish and the badge is left out; without guides it is the other way round.
    ExpectMarker(Child(root, "GoalMarker"), {config.successXPit, 1.5f}, {0.12f, 3},
                 {0.1f, 0.42f, 0.85f, 0.85f}, 0);
    EXPECT_EQ(Child(root, "GoalBadge"), nullptr);
    EXPECT_EQ(Child(root, "Checkpoint_01"), nullptr);
    EXPECT_EQ(Child(root, "SlopeFootMarker"), nullptr);
}

// Guides off removes the edges, the span and the goal line but keeps the death zone, now at 11,
// the middle of the level 3 gap from 10 to 12. The badge takes the given goal of 43 and stands at
// 0, the top of the right ground.
TEST_F(S0ScenarioFactoryTest, LevelThreePitWithoutGuidesHasOnlyTheDeathZoneAndBadge) {
    host::GameObject& root = Build(S0Scenario::Pit, 43, 3, {}, false);
    for (const char* absent : {"PitLeftEdge", "PitRightEdge", "PitSpanMarker", "GoalMarker"})
        EXPECT_EQ(Child(root, absent), nullptr) << absent;
    const host::GameObject* death = Child(root, "PitDeathMarker");
    ASSERT_NE(death, nullptr);
    EXPECT_NEAR(death->Position().x, 11, Eps);
    EXPECT_NEAR(death->Position().y, -2.5f, Eps);

    const host::GameObject* badge = Child(root, "GoalBadge");
    ASSERT_NE(badge, nullptr);
    EXPECT_NEAR(badge->Position().x, 43, Eps);
    EXPECT_NEAR(badge->Position().y, 0, Eps);
    const host::GameObject* pylon = badge->FindChild("Pylon");
    ASSERT_NE(pylon, nullptr);
    EXPECT_EQ(pylon->LocalPosition(), host::Vec3(0, 0, 0));
    const auto* post = pylon->FindChild("Post")->GetComponent<host::SpriteRenderer>();
    EXPECT_EQ(post->Color(), S0ScenarioFactory::GoalAccentColor);
    EXPECT_EQ(post->SortingOrder(), 2);
    EXPECT_NEAR(pylon->FindChild("Cap")->LocalPosition().y, 1.05f, Eps);
}

// The badge's height belongs to the course and is not measured under the goal. On level 4 it is
// 0.91, just above the goal platform's top of 0.45 + 0.45 = 0.9, although at x = 30 the surface is
// DeckB with its top at 1.0. The slope's 1.31 lies just above the plateau's 1.294 in the same way.
TEST_F(S0ScenarioFactoryTest, GoalBadgeStandsOnTheSurfaceAtTheDefaultGoal) {
    struct Case {
        S0Scenario scenario;
        int level;
        float y;
    };
    for (const Case& c : {Case{S0Scenario::Slope, 2, 1.31f}, Case{S0Scenario::Flat, 4, 0.91f},
                          Case{S0Scenario::Flat, 1, 0}, Case{S0Scenario::Slope, 0, 1.31f}}) {
        SCOPED_TRACE(c.level);
        host::GameObject& root = Build(c.scenario, 30, c.level, {}, false);
        const host::GameObject* badge = Child(root, "GoalBadge");
        ASSERT_NE(badge, nullptr);
        EXPECT_NEAR(badge->Position().x, 30, Eps);
        EXPECT_NEAR(badge->Position().y, c.y, Eps);
        scene.Destroy(root);
    }
}

TEST_F(S0ScenarioFactoryTest, CheckpointsAreNumberedFromOne) {
    host::GameObject& root = Build(S0Scenario::Flat, 36, 1, {6, 16, 22}, true);
    const Rgba color = S0ScenarioFactory::CheckpointColor;
    ExpectMarker(Child(root, "Checkpoint_01"), {6, 1.15f}, {0.045f, 2.3f}, color, 1);
    ExpectMarker(Child(root, "Checkpoint_02"), {16, 1.15f}, {0.045f, 2.3f}, color, 1);
    ExpectMarker(Child(root, "Checkpoint_03"), {22, 1.15f}, {0.045f, 2.3f}, color, 1);
    EXPECT_EQ(Child(root, "Checkpoint_04"), nullptr);
    EXPECT_EQ(Child(root, "Checkpoint_00"), nullptr);
    ExpectMarker(Child(root, "GoalMarker"), {36, 1.5f}, {0.12f, 3}, {0.1f, 0.42f, 0.85f, 0.85f}, 0);

    // Without guide markers the checkpoints are not drawn.
    host::GameObject& plain = Build(S0Scenario::Flat, 36, 1, {6, 16, 22}, false);
    EXPECT_EQ(plain.FindChild("Checkpoint_01"), nullptr);
}

// The marker stands at 7.15, a little after the slope's upper edge leaves the ground at about 7.0.
// Because it is a guide, the same course built without guides must not have it.
TEST_F(S0ScenarioFactoryTest, SlopeFootMarkerOnlyWithGuides) {
    host::GameObject& guided = Build(S0Scenario::Slope, -1, 2, {}, true);
    const Rgba orange = S0ScenarioFactory::SlopeFootColor;
    ExpectMarker(Child(guided, "SlopeFootMarker"), {7.15f, 0.82f}, {0.08f, 1.64f}, orange, 2);
    ExpectMarker(Child(guided, "SlopeFootMarker")->FindChild("Cap"), {0, 0.48f}, {4, 0.06f}, orange, 2);
    ExpectMarker(Child(guided, "GoalMarker"), {config.successXSlope, 1.5f}, {0.12f, 3},
                 {0.1f, 0.42f, 0.85f, 0.85f}, 0);
    host::GameObject& plain = Build(S0Scenario::Slope, -1, 2, {}, false);
    EXPECT_EQ(plain.FindChild("SlopeFootMarker"), nullptr);
}

TEST_F(S0ScenarioFactoryTest, DestroyingTheRootRemovesTheWholeCourse) {
    host::GameObject& root = Build(S0Scenario::Pit, -1, 3, {4}, true);
    // One direct child and one object two levels below the root, so the test shows that
    // destruction reaches down the whole tree. Both references must be set first, or the later
    // checks would pass on objects that never existed.
    const host::Ref<host::GameObject> wall = root.FindChild("StartSafetyWall");
    const host::Ref<host::GameObject> dot = root.FindChild("PitSpanMarker")->FindChild("Dot");
    ASSERT_TRUE(wall && dot);
    scene.Destroy(root);
    // The references turn empty as soon as Destroy returns, while the root is required to be gone
    // from the scene's list only after the flush.
    EXPECT_FALSE(wall);
    EXPECT_FALSE(dot);
    scene.FlushDestroyed();
    EXPECT_TRUE(scene.Roots().empty());
}

TEST_F(S0ScenarioFactoryTest, ACourseDescribedOnlyAsDataIsBuiltAsDescribed) {
    // A made-up course: a ground, a step and a pit, on a scenario whose plain course has none of them.
    LevelCourse course;
    course.pieces = {{"Deck", false, {4, -0.5f}, {18, 1}, 0}, {"Step", true, {9, 0.2f}, {2, 0.4f}, 20}};
    // Left edge, right edge and the centre of the death zone, as the checks below confirm. The
    // centre is a value of its own in the data, here midway between 14 and 17.
    course.pit = CoursePit{14, 17, 15.5f};
    course.slopeFootMarker = true;
    course.goalBadgeY = 0.4f;
    config.wheelFriction = 0.7f;
    for (bool guides : {false, true}) {
        SCOPED_TRACE(guides ? "with guides" : "without guides");
        host::GameObject& root =
            S0ScenarioFactory::CreateGround(scene, S0Scenario::Pit, course, config, 30, {}, guides);
        // The scenario argument still gives the root its name, even though the pieces come from
        // the course.
        EXPECT_EQ(root.Name(), "Ground_Pit");
        const auto pieces = Colliding(root);
        ASSERT_EQ(pieces.size(), 3u);
        ExpectPiece(pieces[0], {"Deck", false, {4, -0.5f}, {18, 1}, 0}, 0.7f);
        ExpectPiece(pieces[1], {"Step", true, {9, 0.2f}, {2, 0.4f}, 20}, 0.7f);
        // The course lists two pieces and three are built, because the factory adds the safety
        // wall itself. A course must therefore not list it.
        ExpectPiece(pieces[2], Wall, 0.7f);
        const host::GameObject* death = Child(root, "PitDeathMarker");
        ASSERT_NE(death, nullptr);
        EXPECT_NEAR(death->Position().x, 15.5f, Eps);
        if (guides) {
            EXPECT_NEAR(Child(root, "PitLeftEdge")->Position().x, 14, Eps);
            EXPECT_NEAR(Child(root, "PitRightEdge")->Position().x, 17, Eps);
            EXPECT_NE(Child(root, "SlopeFootMarker"), nullptr);
            EXPECT_NEAR(Child(root, "GoalMarker")->Position().x, 30, Eps);
        } else {
            EXPECT_EQ(Child(root, "PitLeftEdge"), nullptr);
            EXPECT_EQ(Child(root, "SlopeFootMarker"), nullptr);
            const host::GameObject* badge = Child(root, "GoalBadge");
            ASSERT_NE(badge, nullptr);
            EXPECT_NEAR(badge->Position().y, 0.4f, Eps);
        }
        scene.Destroy(root);
        scene.FlushDestroyed();
    }
}

// Asking twice has to give the very same object, hence the comparison of addresses; the other
// lines compare contents. Level 3 has its own course on Pit but gets the plain one on Flat, and
// levels 9 and 0 get the plain one too. An unknown scenario has no pieces, which is why the table
// above expects just the wall for it.
TEST(BuiltInCourses, LevelsTakeTheirOwnCourseOnlyOnTheirOwnScenario) {
    EXPECT_EQ(&BuiltInCourses::For(S0Scenario::Pit, 3), &BuiltInCourses::For(S0Scenario::Pit, 3));
    EXPECT_NE(BuiltInCourses::For(S0Scenario::Pit, 3), BuiltInCourses::Plain(S0Scenario::Pit));
    EXPECT_EQ(BuiltInCourses::For(S0Scenario::Flat, 3), BuiltInCourses::Plain(S0Scenario::Flat));
    EXPECT_EQ(BuiltInCourses::For(S0Scenario::Slope, 9), BuiltInCourses::Plain(S0Scenario::Slope));
    EXPECT_EQ(BuiltInCourses::For(S0Scenario::Flat, 0), BuiltInCourses::Plain(S0Scenario::Flat));
    EXPECT_TRUE(BuiltInCourses::Plain(static_cast<S0Scenario>(7)).pieces.empty());
}

} // namespace
} // namespace game
