// The design's picture: which objects a rebuild makes, in which order, where, in which colour and
// validity, and that it mirrors the design every time.
#include "game/build/blueprint_operations.hpp"
#include "game/build/blueprint_view.hpp"
#include "game/vehicle/sci_fi_visuals.hpp"
#include "host/render/sprite_renderer.hpp"
#include "host/scene/scene.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace game {
namespace {

constexpr float Eps = 1e-4f;

class BlueprintViewTest : public ::testing::Test {
protected:
    BlueprintViewTest() : view(scene.CreateObject("Editable Blueprint").AddComponent<BlueprintView>()) {}

    std::vector<const host::GameObject*> Children() const {
        std::vector<const host::GameObject*> live;
        for (const auto& child : view.Object().Children())
            if (child->IsAlive())
                live.push_back(child.get());
        return live;
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const host::GameObject* child : Children())
            names.push_back(child->Name());
        return names;
    }
    const host::GameObject& Child(const std::string& name) const {
        const host::GameObject* child = view.Object().FindChild(name);
        EXPECT_NE(child, nullptr) << name;
        return *child;
    }
    /// A wheel visual is invalid when it carries the danger ring.
    bool WheelValid(const std::string& name) const { return Child(name).FindChild("InvalidRing") == nullptr; }
    host::Color BeamTint(const std::string& name) const {
        return Child(name).FindChild("PolishedBeam")->GetComponent<host::SpriteRenderer>()->Color();
    }

    static EditableBlueprint Design(std::vector<Vec2> nodes, std::vector<std::pair<int, int>> beams) {
        EditableBlueprint design;
        for (Vec2 p : nodes)
            design.nodes.push_back({design.AllocateId(), p});
        for (auto [a, b] : beams)
            design.beams.push_back({design.AllocateId(), design.nodes[a].id, design.nodes[b].id});
        return design;
    }

    host::Scene scene{"view", {}};
    BlueprintView& view;
    S0PrototypeConfig config;
    BuildRules rules;
};

TEST_F(BlueprintViewTest, EmptyDesignHasNoChildrenAndBareNodesOnlyJoints) {
    view.Rebuild(EditableBlueprint{}, config, &rules);
    EXPECT_TRUE(Children().empty());

    view.Rebuild(Design({{0.0f, 1.0f}, {1.0f, 1.0f}}, {}), config, &rules);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Node_1", "Node_2"})) << "no centre-of-mass marker";
}

TEST_F(BlueprintViewTest, NamesOrdersAndPlacesOfASmallDesign) {
    EditableBlueprint design = Design({{0.0f, 1.0f}, {1.0f, 2.0f}}, {{0, 1}});
    design.wheels.push_back({design.AllocateId(), {0.0f, 1.0f}, WheelSize::Small});
    design.engines.push_back({design.AllocateId(), {0.0f, 1.0f}});
    view.Rebuild(design, config, &rules);
    view.Rebuild(design, config, &rules); // a second rebuild replaces, never adds
    scene.FlushDestroyed();

    EXPECT_EQ(Names(),
              (std::vector<std::string>{"Beam_3", "Node_1", "Node_2", "Wheel_4", "Engine_5", "CenterOfMass",
                                        "CenterOfMassCross", "CenterOfMassCrossV", "Power_5", "PowerTip_5"}));
    const host::GameObject& beam = Child("Beam_3");
    EXPECT_NEAR(beam.Position().x, 0.5f, Eps);
    EXPECT_NEAR(beam.Position().y, 1.5f, Eps);
    EXPECT_NEAR(beam.Rotation(), 45.0f, Eps);
    const host::GameObject& capsule = *beam.FindChild("PolishedBeam");
    EXPECT_NEAR(capsule.LocalScale().x * 4.0f, 1.41421f, Eps) << "the capsule sprite is 4 units long";
    EXPECT_EQ(capsule.GetComponent<host::SpriteRenderer>()->SortingOrder(), BlueprintView::BeamOrder);

    const host::GameObject& bar = Child("Power_5");
    EXPECT_NEAR(bar.Position().x, 0.62f, Eps);
    EXPECT_NEAR(bar.Position().y, 1.0f, Eps);
    EXPECT_NEAR(bar.LocalScale().x, 0.72f, Eps);
    EXPECT_EQ(bar.GetComponent<host::SpriteRenderer>()->Color(), SciFiVisuals::CyanSoft);
    EXPECT_EQ(bar.GetComponent<host::SpriteRenderer>()->SortingOrder(), 7);
    EXPECT_NEAR(Child("PowerTip_5").Position().x, 1.0f, Eps);
    EXPECT_EQ(Child("CenterOfMassCrossV").GetComponent<host::SpriteRenderer>()->Color(),
              SciFiVisuals::Silver);
    EXPECT_EQ(Child("CenterOfMassCrossV").LocalScale(), (host::Vec2{0.045f, 0.44f}));

    // Sorting orders of each group's first sprite, bottom to top.
    auto order = [&](const std::string& name) {
        const host::GameObject& root = Child(name);
        if (const auto* own = root.GetComponent<host::SpriteRenderer>())
            return own->SortingOrder();
        return root.GetComponentsInChildren<host::SpriteRenderer>()[0]->SortingOrder();
    };
    EXPECT_EQ(order("Node_1"), 9);
    EXPECT_EQ(order("CenterOfMass"), 8);
    EXPECT_EQ(order("CenterOfMassCross"), 9);
    EXPECT_EQ(order("Engine_5"), 12);
    EXPECT_EQ(order("Wheel_4"), 20);
}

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

TEST_F(BlueprintViewTest, DetachedEngineIsInvalid) {
    EditableBlueprint design = Design({{-1.0f, 1.0f}, {1.0f, 1.0f}}, {{0, 1}});
    design.engines.push_back({design.AllocateId(), {0.0f, 1.0f}});
    design.engines.push_back({design.AllocateId(), {0.0f, 2.0f}});
    view.Rebuild(design, config, &rules);
    auto body = [&](const std::string& name) {
        return Child(name).FindChild("Body")->GetComponent<host::SpriteRenderer>()->Color();
    };
    EXPECT_EQ(body("Engine_4"), SciFiVisuals::Orange);
    EXPECT_EQ(body("Engine_5"), SciFiVisuals::Danger);
}

} // namespace
} // namespace game
