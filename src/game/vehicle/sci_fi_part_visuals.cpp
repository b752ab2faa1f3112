// The looks of the vehicle's parts: beams, wheels, engines and frame joints.
#include "game/vehicle/prototype_sprites.hpp"
#include "game/vehicle/sci_fi_visuals.hpp"
#include "game/vehicle/sprite_child.hpp"
#include "host/render/sprite_renderer.hpp"
#include "host/scene/scene.hpp"

#include <algorithm>

namespace game {

namespace {

// Draws beams, wheels, engines and frame joints as stacks of tinted sprites. Each look is a
// template that sends its pieces to an output: one output hangs a sprite object under a root for
// each piece, the other works out the piece's transform and passes it to the caller's batch. The
// Create builders make a root and run a look over the first output, and the Add functions run the
// same look over the second, so a change to a look reaches both. Pieces overlap, and the offsets
// added to the order decide what stays visible.
constexpr Rgba BeamDangerTint{1.0f, 0.24f, 0.24f, 1.0f};
constexpr Rgba White{1.0f, 1.0f, 1.0f, 1.0f};

// Tests the squared distance over all four channels, so colours match when they lie less than
// about 0.00001 apart. Alpha counts too: Danger at half alpha is no longer the same colour.
bool SameColor(Rgba a, Rgba b) {
    const float dr = a.r - b.r;
    const float dg = a.g - b.g;
    const float db = a.b - b.b;
    const float da = a.a - b.a;
    return dr * dr + dg * dg + db * db + da * da < 1e-10f;
}

} // namespace

// Sets position and rotation but no scale, so that the pieces below can be given in metres. The
// angle turns the whole look as one.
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

namespace {

// Each look is written once against an output: scene objects (a root with a sprite child per piece) or
// the quads of a batch, which draw the very same pixels.

/// Pieces as sprite children of a root object.
class ObjectPieces {
public:
    explicit ObjectPieces(host::GameObject& root) : _root(root) {}
    void Piece(const char* name, Vec2 position, Vec2 scale, float angle,
               const std::shared_ptr<host::Sprite>& sprite, Rgba color, int order) {
        AddSpriteChild(_root, name, position, scale, angle, sprite, color, order);
    }

private:
    host::GameObject& _root;
};

/// Pieces as quads of a batch, placed as children of a root at `position` and `angle` would be.
class BatchPieces {
public:
    // The root transform has unit scale, like the object roots. The batch is held by reference and
    // must outlive this adapter.
    BatchPieces(SciFiVisuals::Pieces& out, Vec2 position, float angle)
        : _out(out), _root(host::Affine2D::FromTrs(position, angle, {1.0f, 1.0f})) {}
    void Piece(const char* name, Vec2 position, Vec2 scale, float angle,
               const std::shared_ptr<host::Sprite>& sprite, Rgba color, int order) {
        // The root stands on the left, so a piece is scaled and turned in its own frame before the
        // root carries it, as with a child object. With the root at (2, 0) turned by 90 degrees, a
        // piece at (1, 0) lands at (2, 1).
        _out.Add(name, _root * host::Affine2D::FromTrs(position, angle, scale), sprite, color, order);
    }

private:
    SciFiVisuals::Pieces& _out;
    host::Affine2D _root;
};

template <class Out> void Rect(Out& out, const char* name, Vec2 position, Vec2 size, Rgba color, int order) {
    out.Piece(name, position, size, 0.0f, PrototypeSprites::White(), color, order);
}

template <class Out>
void Circle(Out& out, const char* name, Vec2 position, float diameter, Rgba color, int order) {
    out.Piece(name, position, {diameter, diameter}, 0.0f, PrototypeSprites::Circle(), color, order);
}

// The body colour acts only as a switch: Danger selects the red tint, and any other colour leaves
// the sprite untinted. A beam of 2 x 0.2 m gets the scale (0.5, 0.256); the capsule fills 57.6 of
// the sprite's 64 rows, so it shows about 0.23 m thick.
template <class Out> void BeamLook(Out& out, Vec2 size, Rgba body, int order) {
    // The sprite is 4 x 1 units: its capsule then covers the beam's length and a little more than its
    // thickness, so neighbouring beams overlap at their joints.
    out.Piece("PolishedBeam", {0.0f, 0.0f}, {size.x * 0.25f, size.y * 1.28f}, 0.0f,
              SciFiVisuals::PolishedBeamSprite(),
              SameColor(body, SciFiVisuals::Danger) ? BeamDangerTint : White, order);
}

// An invalid wheel has a red disc 8 percent wider one layer beneath it, and the wheel covers all
// but the disc's edge. That disc takes order - 1, so the layer below a wheel is in use as well.
template <class Out> void WheelLook(Out& out, float diameter, bool valid, int order) {
    if (!valid)
        Circle(out, "InvalidRing", {0.0f, 0.0f}, diameter * 1.08f, SciFiVisuals::Danger, order - 1);
    out.Piece("PolishedWheel", {0.0f, 0.0f}, {diameter, diameter}, 0.0f, SciFiVisuals::PolishedWheelSprite(),
              White, order);
}

// Validity changes the body colour and nothing else. The layers run from order to order + 4, so
// whatever must cover an engine has to be drawn above that.
template <class Out> void EngineLook(Out& out, Vec2 size, bool valid, int order) {
    const float w = size.x;
    const float h = size.y;
    Rect(out, "Body", {0.0f, 0.0f}, {w, h}, valid ? SciFiVisuals::Orange : SciFiVisuals::Danger, order);
    Rect(out, "InsetFace", {0.0f, -0.04f * h}, {0.82f * w, 0.64f * h}, {0.72f, 0.16f, 0.025f, 1.0f},
         order + 1);
    Rect(out, "TopBevel", {0.0f, 0.39f * h}, {0.8f * w, std::clamp(0.1f * h, 0.022f, 0.055f)},
         {1.0f, 0.62f, 0.18f, 1.0f}, order + 2);
    // Bolts follow the height alone and stop growing at 0.07 m, which a block reaches at 0.7 m. A
    // block 0.46 m high gets bolts of 0.046 m.
    const float bolt = std::min(0.1f * h, 0.07f);
    Circle(out, "BoltA", {-0.33f * w, -0.16f * h}, bolt, SciFiVisuals::RimShadow, order + 3);
    Circle(out, "BoltB", {0.33f * w, -0.16f * h}, bolt, SciFiVisuals::RimShadow, order + 3);
    Circle(out, "StatusLight", {0.28f * w, 0.17f * h}, std::min(0.11f * h, 0.075f), SciFiVisuals::Cyan,
           order + 4);
}

// The first four discs share a centre and shrink as their order rises, so each shows as a ring
// around the next. Reversing the order offsets would leave only the housing in view. Only the pin
// takes the caller's colour.
template <class Out> void JointLook(Out& out, float diameter, Rgba core, int order) {
    const float d = diameter;
    Circle(out, "Housing", {0.0f, 0.0f}, d, SciFiVisuals::Tire, order);
    Circle(out, "SteelRing", {0.0f, 0.0f}, d * 0.74f, {0.42f, 0.48f, 0.57f, 1.0f}, order + 1);
    Circle(out, "InnerHousing", {0.0f, 0.0f}, d * 0.48f, SciFiVisuals::RimShadow, order + 2);
    Circle(out, "Pin", {0.0f, 0.0f}, d * 0.22f, core, order + 3);
    // The glint sits about 0.156 d from the centre while the pin's radius is 0.11 d, so it
    // straddles the pin's edge and still lies within the inner housing.
    Circle(out, "Spec", {-0.1f * d, 0.12f * d}, d * 0.11f, {0.92f, 0.96f, 1.0f, 0.95f}, order + 4);
}

} // namespace

host::GameObject& SciFiVisuals::CreateBeamVisual(host::GameObject& parent, std::string name, Vec2 position,
                                                 Vec2 size, float angle, Rgba body, int order) {
    host::GameObject& root = CreateRoot(parent, std::move(name), position, angle);
    ObjectPieces out(root);
    // The look gets no position or angle, because the root already carries both.
    BeamLook(out, size, body, order);
    return root;
}

host::GameObject& SciFiVisuals::CreateWheelVisual(host::GameObject& parent, std::string name, Vec2 position,
                                                  float diameter, bool valid, int order) {
    host::GameObject& root = CreateRoot(parent, std::move(name), position, 0.0f);
    ObjectPieces out(root);
    WheelLook(out, diameter, valid, order);
    return root;
}

host::GameObject& SciFiVisuals::CreateEngineVisual(host::GameObject& parent, std::string name, Vec2 position,
                                                   Vec2 size, bool valid, int order) {
    host::GameObject& root = CreateRoot(parent, std::move(name), position, 0.0f);
    ObjectPieces out(root);
    EngineLook(out, size, valid, order);
    return root;
}

host::GameObject& SciFiVisuals::CreateJointVisual(host::GameObject& parent, std::string name, Vec2 position,
                                                  float diameter, Rgba core, int order) {
    host::GameObject& root = CreateRoot(parent, std::move(name), position, 0.0f);
    ObjectPieces out(root);
    JointLook(out, diameter, core, order);
    return root;
}

// Creates no scene object. Position and angle go into the adapter's root transform, and the pieces
// reach the batch before this returns.
void SciFiVisuals::AddBeamPieces(Pieces& out, Vec2 position, Vec2 size, float angle, Rgba body, int order) {
    BatchPieces pieces(out, position, angle);
    BeamLook(pieces, size, body, order);
}

void SciFiVisuals::AddWheelPieces(Pieces& out, Vec2 position, float diameter, bool valid, int order) {
    BatchPieces pieces(out, position, 0.0f);
    WheelLook(pieces, diameter, valid, order);
}

void SciFiVisuals::AddEnginePieces(Pieces& out, Vec2 position, Vec2 size, bool valid, int order) {
    BatchPieces pieces(out, position, 0.0f);
    EngineLook(pieces, size, valid, order);
}

void SciFiVisuals::AddJointPieces(Pieces& out, Vec2 position, float diameter, Rgba core, int order) {
    BatchPieces pieces(out, position, 0.0f);
    JointLook(pieces, diameter, core, order);
}

} // namespace game
