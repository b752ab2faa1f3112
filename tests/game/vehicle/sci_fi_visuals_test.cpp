// The part, platform and backdrop builders: which children they make, where, how large, in which
// colour and at which sorting order.
#include "game/vehicle/prototype_sprites.hpp"
#include "game/vehicle/sci_fi_visuals.hpp"
#include "host/render/sprite_renderer.hpp"
#include "host/scene/scene.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace game {
namespace {

constexpr float Eps = 1e-5f;

// Names come back in the order of Children(), so comparing the whole list checks the order and the
// absence of extra children as well as the names.
std::vector<std::string> ChildNames(const host::GameObject& object) {
    std::vector<std::string> names;
    for (const auto& child : object.Children())
        names.push_back(child->Name());
    return names;
}

void ExpectColor(Rgba actual, Rgba expected) {
    EXPECT_NEAR(actual.r, expected.r, Eps);
    EXPECT_NEAR(actual.g, expected.g, Eps);
    EXPECT_NEAR(actual.b, expected.b, Eps);
    EXPECT_NEAR(actual.a, expected.a, Eps);
}

/// What one sprite child should look like.
struct ExpectedChild {
    std::string name;
    // Position and scale are local to the builder's root, so the values do not depend on where the
    // part was placed.
    Vec2 position;
    Vec2 scale;
    Rgba color;
    // This is the final sorting order, with the base order given to the builder already added; a
    // child two layers above a base of -10 is listed as -8.
    int order;
    float angle = 0.0f;
};

// Finds the child by name, so it works for any creation order. The ASSERT checks leave only this
// helper: when a child or its renderer is missing, the calling test goes on with its other
// children. The trace names root and child, since many failures would otherwise point at the same
// lines. Most parts use the white texel, hence the default sprite.
void ExpectChild(const host::GameObject& root, const ExpectedChild& expected,
                 const std::shared_ptr<host::Sprite>& sprite = PrototypeSprites::White()) {
    SCOPED_TRACE(root.Name() + "/" + expected.name);
    const host::GameObject* child = root.FindChild(expected.name);
    ASSERT_NE(child, nullptr);
    EXPECT_NEAR(child->LocalPosition().x, expected.position.x, Eps);
    EXPECT_NEAR(child->LocalPosition().y, expected.position.y, Eps);
    EXPECT_NEAR(child->LocalScale().x, expected.scale.x, Eps);
    EXPECT_NEAR(child->LocalScale().y, expected.scale.y, Eps);
    EXPECT_NEAR(child->LocalRotation(), expected.angle, Eps);
    const auto* renderer = child->GetComponent<host::SpriteRenderer>();
    ASSERT_NE(renderer, nullptr);
    // Comparing addresses is enough because the sprite getters hand out one shared sprite per
    // kind; a builder that made its own copy would fail here.
    EXPECT_EQ(renderer->Sprite().get(), sprite.get());
    ExpectColor(renderer->Color(), expected.color);
    EXPECT_EQ(renderer->SortingOrder(), expected.order);
}

class SciFiVisualsTest : public ::testing::Test {
protected:
    host::Scene scene{"Visuals", {}};
    // The scene must be declared before this reference, because members are initialised in order
    // and the parent is created in the scene. GoogleTest builds a new fixture for each test, so no
    // children carry over between tests.
    host::GameObject& parent = scene.CreateObject("Parent");
};

// The danger colour alone changes the tint: an orange body still gives a white tint, which shows
// the sprite's own shading unaltered.
TEST_F(SciFiVisualsTest, BeamIsOneScaledCapsuleTintedRedOnlyForDanger) {
    struct Case {
        Rgba body;
        Rgba tint;
    };
    const Case cases[] = {
        {SciFiVisuals::BeamBody, {1, 1, 1, 1}},
        {SciFiVisuals::Danger, {1, 0.24f, 0.24f, 1}},
        {SciFiVisuals::Orange, {1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        host::GameObject& root =
            SciFiVisuals::CreateBeamVisual(parent, "Beam", {1.0f, 2.0f}, {2.0f, 0.12f}, 30.0f, c.body, 5);
        EXPECT_EQ(root.Parent(), &parent);
        EXPECT_NEAR(root.LocalPosition().x, 1.0f, Eps);
        EXPECT_NEAR(root.LocalPosition().y, 2.0f, Eps);
        EXPECT_NEAR(root.LocalRotation(), 30.0f, Eps);
        EXPECT_EQ(ChildNames(root), std::vector<std::string>{"PolishedBeam"});
        // The sprite is 4 units long, so a beam of length 2 needs scale 0.5. The height is drawn
        // 1.28 times the given thickness, 0.12 * 1.28 = 0.1536. The rotation sits on the root, so
        // the child's own angle stays 0.
        ExpectChild(root, {"PolishedBeam", {0, 0}, {0.5f, 0.1536f}, c.tint, 5},
                    SciFiVisuals::PolishedBeamSprite());
        scene.Destroy(root);
    }
}

TEST_F(SciFiVisualsTest, WheelGetsADangerRingBeneathItOnlyWhenInvalid) {
    host::GameObject& valid = SciFiVisuals::CreateWheelVisual(parent, "Valid", {0, 0}, 0.8f, true, 20);
    EXPECT_EQ(ChildNames(valid), std::vector<std::string>{"PolishedWheel"});
    ExpectChild(valid, {"PolishedWheel", {0, 0}, {0.8f, 0.8f}, {1, 1, 1, 1}, 20},
                SciFiVisuals::PolishedWheelSprite());

    host::GameObject& invalid = SciFiVisuals::CreateWheelVisual(parent, "Invalid", {3, 1}, 0.8f, false, 20);
    EXPECT_EQ(ChildNames(invalid), (std::vector<std::string>{"InvalidRing", "PolishedWheel"}));
    // The ring is 1.08 times the wheel's diameter, 0.8 * 1.08 = 0.864, and sorts one below it, so
    // only a thin red rim shows around the wheel.
    ExpectChild(invalid, {"InvalidRing", {0, 0}, {0.864f, 0.864f}, SciFiVisuals::Danger, 19},
                PrototypeSprites::Circle());
}

TEST_F(SciFiVisualsTest, EngineDetailsFollowItsHeightWithinLimits) {
    host::GameObject& engine =
        SciFiVisuals::CreateEngineVisual(parent, "Engine", {1, 0.2f}, {0.62f, 0.46f}, true, 2);
    // Positions and most sizes are fractions of width and height, so the expectations are written
    // the same way. Bevel and bolts are a tenth of the height, 0.046 here, and the light is 0.11
    // of it, 0.0506.
    const float w = 0.62f;
    const float h = 0.46f;
    ExpectChild(engine, {"Body", {0, 0}, {w, h}, SciFiVisuals::Orange, 2});
    ExpectChild(engine, {"InsetFace", {0, -0.04f * h}, {0.82f * w, 0.64f * h}, {0.72f, 0.16f, 0.025f, 1}, 3});
    ExpectChild(engine, {"TopBevel", {0, 0.39f * h}, {0.8f * w, 0.046f}, {1, 0.62f, 0.18f, 1}, 4});
    const auto circle = PrototypeSprites::Circle();
    ExpectChild(engine, {"BoltA", {-0.33f * w, -0.16f * h}, {0.046f, 0.046f}, SciFiVisuals::RimShadow, 5},
                circle);
    ExpectChild(engine, {"BoltB", {0.33f * w, -0.16f * h}, {0.046f, 0.046f}, SciFiVisuals::RimShadow, 5},
                circle);
    ExpectChild(engine, {"StatusLight", {0.28f * w, 0.17f * h}, {0.0506f, 0.0506f}, SciFiVisuals::Cyan, 6},
                circle);

    // A tall engine hits the caps; an invalid one changes only its body.
    host::GameObject& big = SciFiVisuals::CreateEngineVisual(parent, "Big", {0, 0}, {1, 2}, false, 0);
    // At height 2 the fractions would give 0.2 for bevel and bolts and 0.22 for the light, so the
    // caps 0.055, 0.07 and 0.075 apply. Positions are not capped: the bevel sits at 0.39 * 2 =
    // 0.78. The base order is 0 here, so each order below is the child's offset.
    ExpectChild(big, {"Body", {0, 0}, {1, 2}, SciFiVisuals::Danger, 0});
    ExpectChild(big, {"TopBevel", {0, 0.78f}, {0.8f, 0.055f}, {1, 0.62f, 0.18f, 1}, 2});
    ExpectChild(big, {"BoltA", {-0.33f, -0.32f}, {0.07f, 0.07f}, SciFiVisuals::RimShadow, 3}, circle);
    ExpectChild(big, {"StatusLight", {0.28f, 0.34f}, {0.075f, 0.075f}, SciFiVisuals::Cyan, 4}, circle);
}

TEST_F(SciFiVisualsTest, JointIsFiveStackedDiscs) {
    const Rgba core = SciFiVisuals::CyanSoft;
    // The discs shrink as fixed shares of the diameter 0.2, namely 1, 0.74, 0.48, 0.22 and 0.11,
    // while the order rises by one each from 9 to 13. A larger disc drawn later would hide the
    // smaller ones. The passed colour reaches only the pin.
    host::GameObject& joint = SciFiVisuals::CreateJointVisual(parent, "Node_3", {0.5f, 1}, 0.2f, core, 9);
    EXPECT_EQ(ChildNames(joint),
              (std::vector<std::string>{"Housing", "SteelRing", "InnerHousing", "Pin", "Spec"}));
    const auto circle = PrototypeSprites::Circle();
    ExpectChild(joint, {"Housing", {0, 0}, {0.2f, 0.2f}, SciFiVisuals::Tire, 9}, circle);
    ExpectChild(joint, {"SteelRing", {0, 0}, {0.148f, 0.148f}, {0.42f, 0.48f, 0.57f, 1}, 10}, circle);
    ExpectChild(joint, {"InnerHousing", {0, 0}, {0.096f, 0.096f}, SciFiVisuals::RimShadow, 11}, circle);
    ExpectChild(joint, {"Pin", {0, 0}, {0.044f, 0.044f}, core, 12}, circle);
    ExpectChild(joint, {"Spec", {-0.02f, 0.024f}, {0.022f, 0.022f}, {0.92f, 0.96f, 1, 0.95f}, 13}, circle);
}

// Searching backwards from position 0 can only match at the start of the name. The underscore in
// the prefix matters: "PanelLight_" does not match "PanelLightGlow_0", so lights and glows are
// counted apart.
std::vector<std::string> NamesStartingWith(const host::GameObject& root, const std::string& prefix) {
    std::vector<std::string> names;
    for (const auto& name : ChildNames(root))
        if (name.rfind(prefix, 0) == 0)
            names.push_back(name);
    return names;
}

TEST_F(SciFiVisualsTest, DeckPanelsFollowItsWidth) {
    struct Case {
        float width;
        int seams;
        std::vector<std::string> lights;
    };
    // Seams lie between cells, so there is one fewer than cells: width 24 has seven cells and six
    // seams. Lights sit in the even cells and stop at six, so width 46 with its 14 cells has none
    // in cell 12. Width 100 shows the upper limit of 18 cells, and width 2 the single cell without
    // a seam.
    const Case cases[] = {
        {2.0f, 0, {"PanelLight_0"}},
        {24.0f, 6, {"PanelLight_0", "PanelLight_2", "PanelLight_4", "PanelLight_6"}},
        {46.0f,
         13,
         {"PanelLight_0", "PanelLight_2", "PanelLight_4", "PanelLight_6", "PanelLight_8", "PanelLight_10"}},
        {100.0f,
         17,
         {"PanelLight_0", "PanelLight_2", "PanelLight_4", "PanelLight_6", "PanelLight_8", "PanelLight_10"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        host::GameObject& deck = SciFiVisuals::CreatePlatformVisual(parent, "View", {c.width, 1},
                                                                    SciFiVisuals::PlatformBody, false, -10);
        EXPECT_EQ(NamesStartingWith(deck, "PanelSeam_").size(), static_cast<std::size_t>(c.seams));
        EXPECT_EQ(NamesStartingWith(deck, "PanelLight_"), c.lights);
        EXPECT_EQ(NamesStartingWith(deck, "PanelLightGlow_").size(), c.lights.size());
        EXPECT_TRUE(NamesStartingWith(deck, "Hazard").empty());
        // Removes the deck before the next case, so the parent does not collect several children
        // of the same name.
        scene.Destroy(deck);
    }

    // Width 24: seven cells of 24/7 m; the first seam at one cell from the left edge, the light of
    // cell 2 at its middle.
    host::GameObject& deck =
        SciFiVisuals::CreatePlatformVisual(parent, "View", {24, 1}, SciFiVisuals::PlatformBody, false, -10);
    // A cell is 3.43 wide and positions count from the left edge at -12: seam 1 lies at 3.43 - 12
    // = -8.57, and the middle of cell 2 at 2.5 * 3.43 - 12 = -3.43.
    const float cell = 24.0f / 7.0f;
    ExpectChild(deck,
                {"PanelSeam_1", {cell - 12.0f, -0.05f}, {0.028f, 0.62f}, {0.025f, 0.04f, 0.07f, 0.9f}, -7});
    ExpectChild(deck, {"PanelLightGlow_2",
                       {2.5f * cell - 12.0f, -0.2f},
                       {cell * 0.48f, 0.095f},
                       SciFiVisuals::CyanGlow,
                       -7});
    // The light is narrower and thinner than its glow and sorts one above it, so the glow shows as
    // a border around the light.
    ExpectChild(
        deck,
        {"PanelLight_2", {2.5f * cell - 12.0f, -0.2f}, {cell * 0.38f, 0.032f}, SciFiVisuals::CyanSoft, -6});
    ExpectChild(
        deck,
        {"PanelLight_0", {0.5f * cell - 12.0f, -0.2f}, {cell * 0.38f, 0.032f}, SciFiVisuals::CyanSoft, -6});
}

TEST_F(SciFiVisualsTest, DeckLayersAndHazardStripes) {
    const Rgba body{0.12f, 0.16f, 0.23f, 1};
    host::GameObject& deck =
        SciFiVisuals::CreatePlatformVisual(parent, "ObstacleView", {2.1f, 0.28f}, body, true, -10);
    EXPECT_EQ(deck.LocalPosition(), host::Vec3(0, 0, 0));
    const float w = 2.1f;
    const float h = 0.28f;
    const Rgba shadow{0.025f, 0.04f, 0.07f, 1};
    // Layers rise from the base order -10: shadow and face at -9, top shadow at -8, bevel and
    // hazard band at -7, stripes at -6. The hazard pieces need the upper orders, or the face would
    // cover them.
    ExpectChild(deck, {"Body", {0, 0}, {w, h}, body, -10});
    ExpectChild(deck, {"LowerShadow", {0, -0.38f * h}, {0.98f * w, 0.24f * h}, shadow, -9});
    ExpectChild(deck, {"Face", {0, -0.06f * h}, {0.97f * w, 0.7f * h}, SciFiVisuals::PlatformFace, -9});
    // The upper edges keep a fixed thickness, 0.045 and 0.035, while the pieces below scale with
    // the height; the hazard band is 0.16 * 0.28 = 0.0448 high.
    ExpectChild(deck, {"TopShadow", {0, 0.34f * h}, {0.985f * w, 0.045f}, shadow, -8});
    ExpectChild(deck, {"TopBevel", {0, 0.43f * h}, {0.97f * w, 0.035f}, SciFiVisuals::PlatformBevel, -7});
    ExpectChild(deck, {"HazardBand", {0, 0.2f * h}, {0.86f * w, 0.0448f}, SciFiVisuals::Orange, -7});
    EXPECT_EQ(NamesStartingWith(deck, "HazardStripe_"),
              (std::vector<std::string>{"HazardStripe_-2", "HazardStripe_-1", "HazardStripe_0",
                                        "HazardStripe_1", "HazardStripe_2"}));
    // Stripe -2 is at -0.36 of the width, so one index step is 0.18 of it. Its size is 0.055 of
    // the width by 0.13 of the height, and it is the one deck piece checked here with a tilt.
    ExpectChild(deck, {"HazardStripe_-2",
                       {-0.36f * w, 0.2f * h},
                       {0.1155f, 0.0364f},
                       {0.12f, 0.08f, 0.07f, 0.92f},
                       -6,
                       -28.0f});
}

TEST_F(SciFiVisualsTest, TallPieceIsAPillarAndSquarePieceIsADeck) {
    host::GameObject& pillar =
        SciFiVisuals::CreatePlatformVisual(parent, "View", {0.5f, 3}, SciFiVisuals::PlatformBody, true, -10);
    // The hazard flag is true in this call, yet the full list of names has no hazard piece: a
    // pillar ignores the flag that adds stripes to a deck.
    EXPECT_EQ(ChildNames(pillar), (std::vector<std::string>{"OuterHousing", "Inset", "EnergyCore", "CoreGlow",
                                                            "TopCap", "BaseCap"}));
    ExpectChild(pillar, {"OuterHousing", {0, 0}, {0.5f, 3}, {0.025f, 0.04f, 0.075f, 1}, -10});
    ExpectChild(pillar, {"Inset", {0, 0}, {0.29f, 2.34f}, {0.08f, 0.12f, 0.18f, 1}, -9});
    ExpectChild(pillar, {"EnergyCore", {0, 0}, {0.065f, 1.86f}, SciFiVisuals::Cyan, -8});
    // The glow is wider than the core, 0.14 against 0.065, but sorts one below it, so the core
    // stays visible on top. The caps are centred at 0.44 of the height, 3 * 0.44 = 1.32, up and
    // down.
    ExpectChild(pillar, {"CoreGlow", {0, 0}, {0.14f, 1.92f}, SciFiVisuals::CyanGlow, -9});
    ExpectChild(pillar, {"TopCap", {0, 1.32f}, {0.42f, 0.24f}, SciFiVisuals::PlatformBevel, -7});
    ExpectChild(pillar, {"BaseCap", {0, -1.32f}, {0.46f, 0.3f}, SciFiVisuals::PlatformFace, -7});

    // Equal sides must still give a deck, so the pillar form needs more height than width. The two
    // shapes here, 6 to 1 and 1 to 1, do not pin down where the switch happens.
    host::GameObject& square =
        SciFiVisuals::CreatePlatformVisual(parent, "View", {3, 3}, SciFiVisuals::PlatformBody, false, -10);
    EXPECT_NE(square.FindChild("Body"), nullptr);
    EXPECT_EQ(square.FindChild("OuterHousing"), nullptr);
}

TEST_F(SciFiVisualsTest, WorkshopBackdropPanelsRailsAndGrid) {
    host::GameObject& backdrop = SciFiVisuals::CreateWorkshopBackdrop(parent, {3, 2.6f}, {20, 8.4f}, -30);
    EXPECT_EQ(backdrop.Name(), "Workshop Backdrop");
    EXPECT_NEAR(backdrop.LocalPosition().x, 3.0f, Eps);
    EXPECT_NEAR(backdrop.LocalPosition().y, 2.6f, Eps);
    const float w = 20.0f;
    // The literals below are shares of this size: the rails lie at 0.46 * 8.4 = 3.864 above and
    // below the middle, and a change of size moves every piece with it.
    const float h = 8.4f;
    const Rgba grid{0.1f, 0.72f, 1, 0.045f};
    ExpectChild(backdrop, {"Panel", {0, 0}, {w, h}, SciFiVisuals::BackdropPanel, -30});
    ExpectChild(backdrop,
                {"PanelInset", {0, -0.03f * h}, {0.97f * w, 0.9f * h}, SciFiVisuals::BackdropPanelAlt, -29});
    ExpectChild(backdrop, {"TopRail", {0, 0.46f * h}, {0.96f * w, 0.055f}, SciFiVisuals::CyanSoft, -28});
    ExpectChild(backdrop, {"BottomRail", {0, -0.46f * h}, {0.96f * w, 0.045f}, SciFiVisuals::CyanSoft, -28});
    EXPECT_EQ(NamesStartingWith(backdrop, "GridV_").size(), 9u);
    EXPECT_EQ(NamesStartingWith(backdrop, "GridH_").size(), 5u);
    ExpectChild(backdrop, {"GridV_-4", {-4 * 0.095f * w, 0}, {0.018f, 0.82f * h}, grid, -28});
    ExpectChild(backdrop, {"GridH_2", {0, 0.28f * h}, {0.9f * w, 0.018f}, grid, -28});
    ExpectChild(backdrop, {"DiagnosticPanel",
                           {-0.36f * w, 0.22f * h},
                           {0.16f * w, 0.22f * h},
                           {0.02f, 0.05f, 0.09f, 0.68f},
                           -27});
    ExpectChild(
        backdrop,
        {"DiagnosticGlow", {-0.36f * w, 0.22f * h}, {0.11f * w, 0.025f}, SciFiVisuals::CyanSoft, -26});
    // This panel is at the lower right, (7.2, -1.93), and the diagnostic one at the upper left,
    // (-7.2, 1.85). Each glow shares its panel's centre and sorts one above it, or the panel would
    // cover it.
    ExpectChild(backdrop, {"WarningPanel",
                           {0.36f * w, -0.23f * h},
                           {0.13f * w, 0.18f * h},
                           {0.16f, 0.055f, 0.035f, 0.72f},
                           -27});
    ExpectChild(backdrop,
                {"WarningGlow", {0.36f * w, -0.23f * h}, {0.09f * w, 0.025f}, SciFiVisuals::Orange, -26});
}

TEST_F(SciFiVisualsTest, PylonPostRisesFromItsRoot) {
    const Rgba accent = SciFiVisuals::Cyan;
    host::GameObject& pylon = SciFiVisuals::CreateNeonPylon(parent, "Pylon", {0, 0}, 1.05f, accent, 2);
    // Sprites are centred on their position, so a post of height 1.05 is placed at half of it,
    // 0.525, to stand on the root. The glow sorts two below the post and is wider, which leaves a
    // faint halo at both sides.
    ExpectChild(pylon, {"Glow", {0, 0.525f}, {0.18f, 1.05f}, {0.1f, 0.72f, 1, 0.12f}, 0});
    ExpectChild(pylon, {"Post", {0, 0.525f}, {0.055f, 1.05f}, accent, 2});
    // Cap and base are centred on the post's top and foot and sort one above it, so they cover its
    // ends.
    ExpectChild(pylon, {"Cap", {0, 1.05f}, {0.22f, 0.07f}, accent, 3});
    ExpectChild(pylon, {"Base", {0, 0}, {0.34f, 0.08f}, SciFiVisuals::PlatformBevel, 3});
}

} // namespace
} // namespace game
