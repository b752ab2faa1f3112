// Scene objects of the ghost car.
#include "game/build/editor/ghost_car_view.hpp"

#include "game/build/blueprint_operations.hpp"
#include "game/domain/text_format.hpp"
#include "game/vehicle/prototype_sprites.hpp"
#include "game/vehicle/sci_fi_visuals.hpp"
#include "host/render/line_renderer.hpp"
#include "host/render/sprite_renderer.hpp"
#include "host/scene/game_object.hpp"
#include "host/scene/scene.hpp"

namespace game {

namespace {

// Over the course and under the car being tested.
constexpr int SortingOrder = 40;

// Replaces the colour's alpha rather than multiplying it, so a palette colour that is already
// translucent ends at the same 0.35 as an opaque one.
host::Color Translucent(host::Color color) {
    color.a = GhostCarView::Alpha;
    return color;
}

} // namespace

// Beams hang from the frame object and wheels directly from the root, because a replayed pose
// gives one transform for the frame and one for each wheel.
void GhostCarView::Build(host::Scene& scene, const GhostRun& run, const S0PrototypeConfig& config) {
    // Must come before the root handle is overwritten, or the earlier car would stay in the scene
    // with no handle here to remove it.
    Destroy(scene);
    host::GameObject& root = scene.CreateObject("Ghost Car");
    _root = &root;
    host::GameObject& frame = scene.CreateObject("Ghost Frame", &root);
    _frame = &frame;
    for (std::size_t i = 0; i < run.beams.size(); ++i) {
        host::GameObject& beam =
            scene.CreateObject(Format("Ghost Beam_{0:00}", {static_cast<int>(i)}), &frame);
        host::LineRenderer& line = beam.AddComponent<host::LineRenderer>();
        // The beam ends are relative to the frame, so Show() moves every line by moving the frame
        // alone, without setting points again.
        line.SetUseWorldSpace(false);
        const Vec2 ends[] = {run.beams[i].a, run.beams[i].b};
        line.SetPositions(ends);
        line.SetStartWidth(0.08f);
        line.SetEndWidth(0.08f);
        line.SetStartColor(Translucent(SciFiVisuals::CyanSoft));
        line.SetEndColor(Translucent(SciFiVisuals::CyanSoft));
        line.SetSortingOrder(SortingOrder);
    }
    _wheels.clear();
    for (std::size_t i = 0; i < run.wheelSizes.size(); ++i) {
        host::GameObject& wheel =
            scene.CreateObject(Format("Ghost Wheel_{0:00}", {static_cast<int>(i)}), &root);
        host::SpriteRenderer& disc = wheel.AddComponent<host::SpriteRenderer>();
        disc.SetSprite(PrototypeSprites::Circle());
        disc.SetColor(Translucent(SciFiVisuals::Cyan));
        disc.SetSortingOrder(SortingOrder);
        // Using the diameter as the scale relies on the circle sprite being one unit wide: a
        // radius of 0.3 gives a scale of 0.6.
        const float diameter = 2.0f * BlueprintOperations::WheelRadius(run.wheelSizes[i], &config);
        wheel.SetLocalScale({diameter, diameter});
        // Kept in the order of the run's wheel sizes, since Show() matches wheels to poses by
        // index.
        _wheels.emplace_back(&wheel);
    }
}

// Does nothing before Build() or after Destroy(), when the frame handle and the wheel list are
// empty.
void GhostCarView::Show(const GhostFrame& pose) {
    if (host::GameObject* frame = _frame.Get()) {
        frame->SetPosition({pose.frame.position.x, pose.frame.position.y, 0.0f});
        frame->SetRotation(pose.frame.angle);
    }
    // Stops at the shorter list: with three wheels and two poses, the third wheel stays where it
    // was.
    for (std::size_t i = 0; i < _wheels.size() && i < pose.wheels.size(); ++i) {
        if (host::GameObject* wheel = _wheels[i].Get()) {
            wheel->SetPosition({pose.wheels[i].position.x, pose.wheels[i].position.y, 0.0f});
            wheel->SetRotation(pose.wheels[i].angle);
        }
    }
}

// Destroys only the root and relies on the scene to take its children along. The handles are reset
// even if the root is already gone, so calling it again does no harm.
void GhostCarView::Destroy(host::Scene& scene) {
    if (host::GameObject* root = _root.Get())
        scene.Destroy(*root);
    _root = nullptr;
    _frame = nullptr;
    _wheels.clear();
}

} // namespace game
