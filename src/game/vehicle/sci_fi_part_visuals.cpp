// The looks of the vehicle's parts: beams, wheels, engines and frame joints.
#include "game/vehicle/prototype_sprites.hpp"
#include "game/vehicle/sci_fi_visuals.hpp"
#include "game/vehicle/sprite_child.hpp"
#include "host/render/sprite_renderer.hpp"
#include "host/scene/scene.hpp"

#include <algorithm>

namespace game {

namespace {

constexpr Rgba BeamDangerTint{1.0f, 0.24f, 0.24f, 1.0f};
constexpr Rgba White{1.0f, 1.0f, 1.0f, 1.0f};

bool SameColor(Rgba a, Rgba b) {
    const float dr = a.r - b.r;
    const float dg = a.g - b.g;
    const float db = a.b - b.b;
    const float da = a.a - b.a;
    return dr * dr + dg * dg + db * db + da * da < 1e-10f;
}

} // namespace

host::GameObject& SciFiVisuals::CreateRoot(host::GameObject& parent, std::string name, Vec2 position,
                                           float angle) {
    host::GameObject& root = parent.GetScene().CreateObject(std::move(name), &parent);
    root.SetLocalPosition({position.x, position.y, 0.0f});
    root.SetLocalRotation(angle);
    return root;
}

host::GameObject& SciFiVisuals::AddRect(host::GameObject& parent, std::string name, Vec2 position, Vec2 size,
                                        float angle, Rgba color, int order) {
    return AddSpriteChild(parent, std::move(name), position, size, angle, PrototypeSprites::White(), color,
                          order);
}

host::GameObject& SciFiVisuals::AddCircle(host::GameObject& parent, std::string name, Vec2 position,
                                          float diameter, Rgba color, int order) {
    return AddSpriteChild(parent, std::move(name), position, {diameter, diameter}, 0.0f,
                          PrototypeSprites::Circle(), color, order);
}

host::GameObject& SciFiVisuals::CreateBeamVisual(host::GameObject& parent, std::string name, Vec2 position,
                                                 Vec2 size, float angle, Rgba body, int order) {
    host::GameObject& root = CreateRoot(parent, std::move(name), position, angle);
    // The sprite is 4 x 1 units: its capsule then covers the beam's length and a little more than its
    // thickness, so neighbouring beams overlap at their joints.
    AddSpriteChild(root, "PolishedBeam", {0.0f, 0.0f}, {size.x * 0.25f, size.y * 1.28f}, 0.0f,
                   PolishedBeamSprite(), SameColor(body, Danger) ? BeamDangerTint : White, order);
    return root;
}

host::GameObject& SciFiVisuals::CreateWheelVisual(host::GameObject& parent, std::string name, Vec2 position,
                                                  float diameter, bool valid, int order) {
    host::GameObject& root = CreateRoot(parent, std::move(name), position, 0.0f);
    if (!valid)
        AddCircle(root, "InvalidRing", {0.0f, 0.0f}, diameter * 1.08f, Danger, order - 1);
    AddSpriteChild(root, "PolishedWheel", {0.0f, 0.0f}, {diameter, diameter}, 0.0f, PolishedWheelSprite(),
                   White, order);
    return root;
}

host::GameObject& SciFiVisuals::CreateEngineVisual(host::GameObject& parent, std::string name, Vec2 position,
                                                   Vec2 size, bool valid, int order) {
    const float w = size.x;
    const float h = size.y;
    host::GameObject& root = CreateRoot(parent, std::move(name), position, 0.0f);
    AddRect(root, "Body", {0.0f, 0.0f}, {w, h}, 0.0f, valid ? Orange : Danger, order);
    AddRect(root, "InsetFace", {0.0f, -0.04f * h}, {0.82f * w, 0.64f * h}, 0.0f, {0.72f, 0.16f, 0.025f, 1.0f},
            order + 1);
    AddRect(root, "TopBevel", {0.0f, 0.39f * h}, {0.8f * w, std::clamp(0.1f * h, 0.022f, 0.055f)}, 0.0f,
            {1.0f, 0.62f, 0.18f, 1.0f}, order + 2);
    const float bolt = std::min(0.1f * h, 0.07f);
    AddCircle(root, "BoltA", {-0.33f * w, -0.16f * h}, bolt, RimShadow, order + 3);
    AddCircle(root, "BoltB", {0.33f * w, -0.16f * h}, bolt, RimShadow, order + 3);
    AddCircle(root, "StatusLight", {0.28f * w, 0.17f * h}, std::min(0.11f * h, 0.075f), Cyan, order + 4);
    return root;
}

host::GameObject& SciFiVisuals::CreateJointVisual(host::GameObject& parent, std::string name, Vec2 position,
                                                  float diameter, Rgba core, int order) {
    const float d = diameter;
    host::GameObject& root = CreateRoot(parent, std::move(name), position, 0.0f);
    AddCircle(root, "Housing", {0.0f, 0.0f}, d, Tire, order);
    AddCircle(root, "SteelRing", {0.0f, 0.0f}, d * 0.74f, {0.42f, 0.48f, 0.57f, 1.0f}, order + 1);
    AddCircle(root, "InnerHousing", {0.0f, 0.0f}, d * 0.48f, RimShadow, order + 2);
    AddCircle(root, "Pin", {0.0f, 0.0f}, d * 0.22f, core, order + 3);
    AddCircle(root, "Spec", {-0.1f * d, 0.12f * d}, d * 0.11f, {0.92f, 0.96f, 1.0f, 0.95f}, order + 4);
    return root;
}

} // namespace game
