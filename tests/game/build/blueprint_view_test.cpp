// The design's picture: which parts and sprites a rebuild draws, in which order, where, in which colour and
// validity, and that it mirrors the design every time.
#include "game/build/blueprint_operations.hpp"
#include "game/build/blueprint_view.hpp"
#include "game/vehicle/sci_fi_visuals.hpp"
#include "host/scene/scene.hpp"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace game {
namespace {

// Tolerance for placements that pass through angles and square roots. Colours, orders and
// unrotated scales are compared exactly.
constexpr float Eps = 1e-4f;

// Holds a scene with one view in it and offers lookups by part and sprite name. The tests rebuild
// the view from a design and then read the resulting parts and quads, without drawing anything.
class BlueprintViewTest : public ::testing::Test {
protected:
    BlueprintViewTest() : view(scene.CreateObject("Editable Blueprint").AddComponent<BlueprintView>()) {}

    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const BlueprintView::Part& part : view.Parts())
            names.push_back(part.Name());
        return names;
    }
    const BlueprintView::Part& Child(const std::string& name) const {
        const BlueprintView::Part* part = view.FindPart(name);
        EXPECT_NE(part, nullptr) << name;
        return *part;
    }
    const host::QuadBatchRenderer::Quad& Piece(const std::string& part, const std::string& piece) const {
        const host::QuadBatchRenderer::Quad* quad = view.FindPiece(Child(part), piece);
        EXPECT_NE(quad, nullptr) << part << "/" << piece;
        return *quad;
    }
    /// The first quad of a part: the bottom of its look.
    const host::QuadBatchRenderer::Quad& FirstPiece(const std::string& name) const {
        // A part stores an index into the batch's one shared list of quads. That index belongs to
        // the latest rebuild, so look the part up again after rebuilding.
        return view.Batch()->Quads()[Child(name).firstPiece];
    }
    /// A wheel visual is invalid when it carries the danger ring.
    bool WheelValid(const std::string& name) const {
        return view.FindPiece(Child(name), "InvalidRing") == nullptr;
    }
    // The tests read a beam's validity from the colour of this one sprite.
    host::Color BeamTint(const std::string& name) const { return Piece(name, "PolishedBeam").color; }
    static float Length(host::Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

    // Builds a design from points and pairs of indices into those points, not ids. Nodes take
    // their ids first and beams follow: two points and the pair {0, 1} give nodes 1 and 2 and beam
    // 3 between them. The part names in the tests, such as Beam_3, rest on this numbering.
    static EditableBlueprint Design(std::vector<Vec2> nodes, std::vector<std::pair<int, int>> beams) {
        EditableBlueprint design;
        for (Vec2 p : nodes)
            design.nodes.push_back({design.AllocateId(), p});
        for (auto [a, b] : beams)
            design.beams.push_back({design.AllocateId(), design.nodes[a].id, design.nodes[b].id});
        return design;
    }

    // Must stay declared before view: members are built in declaration order, and view refers to a
    // component created in this scene.
    host::Scene scene{"view", {}};
    BlueprintView& view;
    S0PrototypeConfig config;
    BuildRules rules;
};

TEST_F(BlueprintViewTest, EmptyDesignHasNoChildrenAndBareNodesOnlyJoints) {
    view.Rebuild(EditableBlueprint{}, config, &rules);
    EXPECT_TRUE(view.Parts().empty());
    EXPECT_TRUE(view.Batch()->Quads().empty());

    // Two nodes without a beam give two joints of five sprites each, hence ten quads.
    view.Rebuild(Design({{0.0f, 1.0f}, {1.0f, 1.0f}}, {}), config, &rules);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Node_1", "Node_2"})) << "no centre-of-mass marker";
    EXPECT_EQ(view.Batch()->Quads().size(), 10u) << "five sprites per joint";
    EXPECT_TRUE(view.Object().Children().empty()) << "the picture makes no objects";
}

// The ids run through all kinds of element: nodes 1 and 2, beam 3, wheel 4 and engine 5, and the
// part names carry them. Parts are listed by kind, with the power arrows after the centre of mass
// although they belong to the engine.
TEST_F(BlueprintViewTest, NamesOrdersAndPlacesOfASmallDesign) {
    EditableBlueprint design = Design({{0.0f, 1.0f}, {1.0f, 2.0f}}, {{0, 1}});
    design.wheels.push_back({design.AllocateId(), {0.0f, 1.0f}, WheelSize::Small});
    design.engines.push_back({design.AllocateId(), {0.0f, 1.0f}});
    view.Rebuild(design, config, &rules);
    const std::size_t quads = view.Batch()->Quads().size();
    view.Rebuild(design, config, &rules); // a second rebuild replaces, never adds
    EXPECT_EQ(view.Batch()->Quads().size(), quads);

    EXPECT_EQ(Names(),
              (std::vector<std::string>{"Beam_3", "Node_1", "Node_2", "Wheel_4", "Engine_5", "CenterOfMass",
                                        "CenterOfMassCross", "CenterOfMassCrossV", "Power_5", "PowerTip_5"}));
    // The beam runs from (0, 1) to (1, 2), so its part sits at the midpoint (0.5, 1.5) and is
    // turned by 45 degrees.
    const BlueprintView::Part& beam = Child("Beam_3");
    EXPECT_NEAR(beam.position.x, 0.5f, Eps);
    EXPECT_NEAR(beam.position.y, 1.5f, Eps);
    EXPECT_NEAR(beam.angle, 45.0f, Eps);
    const host::QuadBatchRenderer::Quad& capsule = Piece("Beam_3", "PolishedBeam");
    // The x axis of the transform holds scale and rotation together. Its length times the sprite's
    // 4 units must give the beam's length, the square root of 2.
    EXPECT_NEAR(Length(capsule.transform.ax) * 4.0f, 1.41421f, Eps) << "the capsule sprite is 4 units long";
    EXPECT_NEAR(capsule.transform.t.x, 0.5f, Eps);
    EXPECT_NEAR(capsule.transform.ax.x, capsule.transform.ax.y, Eps) << "turned by the beam's 45 degrees";
    EXPECT_EQ(capsule.order, BlueprintView::BeamOrder);

    // The part's name carries the engine's id, but the sprite inside it is called plain Power_.
    // The engine is at x = 0, so the bar's middle lies 0.62 to its right and the tip 1.0.
    const host::QuadBatchRenderer::Quad& bar = Piece("Power_5", "Power_");
    EXPECT_NEAR(bar.transform.t.x, 0.62f, Eps);
    EXPECT_NEAR(bar.transform.t.y, 1.0f, Eps);
    EXPECT_NEAR(bar.transform.ax.x, 0.72f, Eps);
    EXPECT_EQ(bar.color, SciFiVisuals::CyanSoft);
    EXPECT_EQ(bar.order, 7);
    EXPECT_NEAR(Child("PowerTip_5").position.x, 1.0f, Eps);
    EXPECT_NEAR(FirstPiece("PowerTip_5").transform.t.x, 1.0f, Eps);
    const host::QuadBatchRenderer::Quad& cross = Piece("CenterOfMassCrossV", "CenterOfMassCrossV");
    EXPECT_EQ(cross.color, SciFiVisuals::Silver);
    // The upright bar of the cross is not rotated, so its width and height can be read straight
    // from the two axes.
    EXPECT_EQ((host::Vec2{cross.transform.ax.x, cross.transform.ay.y}), (host::Vec2{0.045f, 0.44f}));

    // Sorting orders of each part's first sprite, bottom to top.
    EXPECT_EQ(FirstPiece("Node_1").order, 9);
    EXPECT_EQ(FirstPiece("CenterOfMass").order, 8);
    EXPECT_EQ(FirstPiece("CenterOfMassCross").order, 9);
    EXPECT_EQ(FirstPiece("Engine_5").order, 12);
    // The sorting order is independent of the place in the part list: the wheel is listed before
    // the engine and the centre of mass, yet has the highest order of these.
    EXPECT_EQ(FirstPiece("Wheel_4").order, 20);
    // Quads take their places in the scene's drawing order as they are made.
    const auto all = view.Batch()->Quads();
    for (std::size_t i = 1; i < all.size(); ++i)
        EXPECT_LT(all[i - 1].sequence, all[i].sequence) << i;
}

// Five nodes take ids 1 to 5, so the beams are 6, 7 and 8. Beams 6 and 7 share node 2 and form one
// frame; beam 8 joins nodes 4 and 5 and touches neither. The frame that holds the first beam
// counts as the main one.
TEST_F(BlueprintViewTest, BeamsOfASecondFrameAreDrawnInDanger) {
    const EditableBlueprint design = Design(
        {{0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 2.0f}, {3.0f, 1.0f}, {4.0f, 1.0f}}, {{0, 1}, {1, 2}, {3, 4}});
    view.Rebuild(design, config, &rules);
    const host::Color normal = BeamTint("Beam_6");
    EXPECT_EQ(BeamTint("Beam_7"), normal);
    EXPECT_NE(BeamTint("Beam_8"), normal) << "the frame not holding the first beam";
}

TEST_F(BlueprintViewTest, WheelValidityFollowsAttachmentAndOverlap) {
    EditableBlueprint design = Design({{-2.0f, 1.0f}, {2.0f, 1.0f}}, {{0, 1}});
    design.wheels.push_back({design.AllocateId(), {-1.5f, 1.05f}, WheelSize::Small}); // 0.05 m off
    design.wheels.push_back({design.AllocateId(), {1.5f, 1.07f}, WheelSize::Small});  // 0.07 m off
    view.Rebuild(design, config, &rules);
    EXPECT_TRUE(WheelValid("Wheel_4"));
    EXPECT_FALSE(WheelValid("Wheel_5"));

    // Both wheels sit exactly on the beam but 0.6 m apart, less than two small radii of 0.45. Each
    // of the two is marked, not just the one added later.
    EditableBlueprint overlapping = Design({{-2.0f, 1.0f}, {2.0f, 1.0f}}, {{0, 1}});
    overlapping.wheels.push_back({overlapping.AllocateId(), {-0.3f, 1.0f}, WheelSize::Small});
    overlapping.wheels.push_back({overlapping.AllocateId(), {0.3f, 1.0f}, WheelSize::Small});
    view.Rebuild(overlapping, config, &rules);
    EXPECT_FALSE(WheelValid("Wheel_4"));
    EXPECT_FALSE(WheelValid("Wheel_5"));
    view.Rebuild(overlapping, config);
    EXPECT_TRUE(WheelValid("Wheel_4")) << "without rules only attachment counts";
    EXPECT_TRUE(WheelValid("Wheel_5"));
}

// Engine 4 sits on the beam and engine 5 floats 1 m above it. An engine shows this by the colour
// of its body, where a wheel gets an extra ring.
TEST_F(BlueprintViewTest, DetachedEngineIsInvalid) {
    EditableBlueprint design = Design({{-1.0f, 1.0f}, {1.0f, 1.0f}}, {{0, 1}});
    design.engines.push_back({design.AllocateId(), {0.0f, 1.0f}});
    design.engines.push_back({design.AllocateId(), {0.0f, 2.0f}});
    view.Rebuild(design, config, &rules);
    auto body = [&](const std::string& name) { return Piece(name, "Body").color; };
    EXPECT_EQ(body("Engine_4"), SciFiVisuals::Orange);
    EXPECT_EQ(body("Engine_5"), SciFiVisuals::Danger);
}

} // namespace
} // namespace game
