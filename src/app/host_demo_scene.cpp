// The host demo scene's objects: sprites, a graded polyline, falling bodies and a Chinese caption.
#include "app/host_demo_scene.hpp"

#include "host/gui/gui.hpp"
#include "host/physics/box_collider_2d.hpp"
#include "host/physics/circle_collider_2d.hpp"
#include "host/physics/rigidbody_2d.hpp"
#include "host/render/camera.hpp"
#include "host/render/line_renderer.hpp"
#include "host/render/sprite_renderer.hpp"
#include "host/scene/scene.hpp"

#include <cmath>

namespace app {

namespace {

// The 1x1 texture passes 1.0 to FromTexture where the disc's 64-pixel texture passes 64.0: in both
// cases the number equals the texture's width, so each sprite is one unit wide and an object's
// scale reads directly as its size. Changing a texture's size means changing that number with it.
std::shared_ptr<host::Sprite> WhiteSquare() {
    auto texture = std::make_shared<host::Texture2D>(1, 1, "Demo_White");
    texture->SetFilter(host::FilterMode::Point);
    texture->SetPixel(0, 0, {1, 1, 1, 1});
    texture->Apply();
    return host::Sprite::FromTexture(texture, 1.0f, "Demo_White");
}

// Paints a white circle on transparent pixels, for the ball. The circle reaches 30 pixels from the
// centre of a 64-pixel image, which leaves a clear border on each side.
std::shared_ptr<host::Sprite> Disc() {
    auto texture = std::make_shared<host::Texture2D>(64, 64, "Demo_Disc");
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // 31.5 is the midpoint of the pixel indices 0 to 63, so the disc is symmetric. On row
            // 31, pixel x=2 lies about 29.5 from the centre and is white, while x=1 lies about
            // 30.5 away and stays transparent.
            const float r = std::hypot(x - 31.5f, y - 31.5f);
            texture->SetPixel(x, y, r <= 30.0f ? host::Color{1, 1, 1, 1} : host::Color{0, 0, 0, 0});
        }
    texture->Apply();
    return host::Sprite::FromTexture(texture, 64.0f, "Demo_Disc");
}

// Creates the object, sets its transform and gives it a renderer. The size goes in as the local
// scale, which works because both sprites are one unit wide. The returned reference lets the
// caller add a collider and, for the falling objects, a body.
host::GameObject& AddSprite(host::Scene& scene, const char* name, std::shared_ptr<host::Sprite> sprite,
                            host::Vec2 position, host::Vec2 size, float angle, host::Color color, int order) {
    host::GameObject& object = scene.CreateObject(name);
    object.SetLocalPosition({position, 0.0f});
    object.SetLocalRotation(angle);
    object.SetLocalScale(size);
    auto& renderer = object.AddComponent<host::SpriteRenderer>();
    renderer.SetSprite(std::move(sprite));
    renderer.SetColor(color);
    renderer.SetSortingOrder(order);
    return object;
}

/// Shows a caption so the demo also proves that text renders.
class DemoCaption final : public host::Component {
protected:
    void OnGui() override {
        host::Gui& gui = *Host().gui;
        // The label style is copied so that the larger font applies to this caption only and the
        // skin keeps its own size.
        host::GuiStyle style = gui.Skin().label;
        style.fontSize = 22;
        gui.Label({20, 16, 900, 40}, "Vantorel 主机演示：精灵、折线、物理 ★", style);
    }
};

} // namespace

void BuildHostDemoScene(host::Scene& scene) {
    host::GameObject& cameraObject = scene.CreateObject("Main Camera");
    cameraObject.SetLocalPosition({0.0f, 2.0f, -10.0f});
    auto& camera = cameraObject.AddComponent<host::Camera>();
    camera.SetMain(true);
    camera.SetOrthographicSize(4.0f);
    camera.SetBackgroundColor({0.035f, 0.065f, 0.12f, 1.0f});

    // One white sprite serves the ground, the ramp and the box, which differ only in transform,
    // colour and sorting order.
    const auto white = WhiteSquare();
    const auto disc = Disc();

    // Static ground: a collider with no body in its parents.
    host::GameObject& ground =
        AddSprite(scene, "Ground", white, {0.0f, -0.5f}, {14.0f, 1.0f}, 0.0f, {0.11f, 0.15f, 0.22f, 1.0f}, 0);
    // The collider keeps the unit size of the sprite and leaves the rest to the object's scale of
    // 14 by 1. Putting 14 here as well would count the width twice.
    ground.AddComponent<host::BoxCollider2D>().SetSize({1.0f, 1.0f});
    host::GameObject& ramp =
        AddSprite(scene, "Ramp", white, {3.0f, 0.6f}, {4.0f, 0.2f}, 20.0f, {0.33f, 0.40f, 0.50f, 1.0f}, 0);
    ramp.AddComponent<host::BoxCollider2D>().SetSize({1.0f, 1.0f});

    // A box and a ball that fall onto it.
    host::GameObject& box = AddSprite(scene, "Falling Box", white, {-1.5f, 4.5f}, {0.8f, 0.8f}, 30.0f,
                                      {1.0f, 0.34f, 0.045f, 1.0f}, 5);
    box.AddComponent<host::BoxCollider2D>().SetSize({1.0f, 1.0f});
    box.AddComponent<host::Rigidbody2D>().SetInterpolation(true);
    host::GameObject& ball = AddSprite(scene, "Falling Ball", disc, {3.5f, 5.0f}, {0.6f, 0.6f}, 0.0f,
                                       {0.10f, 0.72f, 1.0f, 1.0f}, 5);
    // Half of the one-unit sprite, so the circle follows the same unit-size rule as the boxes.
    ball.AddComponent<host::CircleCollider2D>().SetRadius(0.5f);
    ball.AddComponent<host::Rigidbody2D>().SetInterpolation(true);

    // A polyline whose width and colour run from one end to the other.
    host::GameObject& line = scene.CreateObject("Polyline");
    auto& polyline = line.AddComponent<host::LineRenderer>();
    const host::Vec2 points[] = {{-6.0f, 3.0f}, {-4.5f, 4.5f}, {-3.0f, 3.2f}, {-1.5f, 5.5f}};
    polyline.SetPositions(points);
    polyline.SetStartWidth(0.08f);
    polyline.SetEndWidth(0.3f);
    polyline.SetStartColor({0.10f, 0.72f, 1.0f, 1.0f});
    polyline.SetEndColor({1.0f, 0.12f, 0.14f, 1.0f});
    // Sorting order 3 lies between the static pieces at 0 and the falling bodies at 5.
    polyline.SetSortingOrder(3);

    scene.CreateObject("Caption").AddComponent<DemoCaption>();
}

} // namespace app
