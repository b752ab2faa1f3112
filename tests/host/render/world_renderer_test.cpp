// A known scene drawn headless and checked at a few pixels, and the renderer's batching and culling.
#include "host/render/camera.hpp"
#include "host/render/image_io.hpp"
#include "host/render/line_renderer.hpp"
#include "host/render/quad_batch_renderer.hpp"
#include "host/render/sprite_renderer.hpp"
#include "host/render/world_renderer.hpp"
#include "host/scene/scene.hpp"
#include "host/screen/screen.hpp"
#include "host/sdl/sdl_platforms.hpp"
#include "host/time/time.hpp"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace host {
namespace {

struct Rgb {
    int r = 0, g = 0, b = 0;
};

std::string ToText(Rgb c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

std::shared_ptr<Texture2D> SolidTexture(Color color, const char* name) {
    auto texture = std::make_shared<Texture2D>(1, 1, name);
    texture->SetFilter(FilterMode::Point);
    texture->SetPixel(0, 0, color);
    return texture;
}

// 200 × 100 pixels and a camera at the origin with half-height 5: ten pixels per metre, the view
// spans x -10..10 and y -5..5.
class WorldRendererTest : public ::testing::Test {
protected:
    static constexpr SizeInt Size{200, 100};

    void SetUp() override {
        std::string error;
        platform = CreateHeadlessPlatform(Size, error);
        ASSERT_TRUE(platform) << error;
        screen.SetSize(Size.width, Size.height);
        white = Sprite::FromTexture(SolidTexture({1, 1, 1, 1}, "White"), 1.0f, "White");
    }

    Camera& AddCamera(Color background) {
        Camera& camera = scene.CreateObject("Main Camera").AddComponent<Camera>();
        camera.Object().SetPosition({0.0f, 0.0f, -10.0f});
        camera.SetOrthographicSize(5.0f);
        camera.SetBackgroundColor(background);
        return camera;
    }

    SpriteRenderer& AddSprite(const char* name, Vec3 position, Vec2 scale, Color tint, int order,
                              std::shared_ptr<Sprite> sprite = nullptr) {
        GameObject& object = scene.CreateObject(name);
        object.SetPosition(position);
        object.SetLocalScale(scale);
        auto& renderer = object.AddComponent<SpriteRenderer>();
        renderer.SetSprite(sprite ? std::move(sprite) : white);
        renderer.SetColor(tint);
        renderer.SetSortingOrder(order);
        return renderer;
    }

    LineRenderer& AddLine(const char* name, std::initializer_list<Vec2> points, float width, Color start,
                          Color end) {
        auto& line = scene.CreateObject(name).AddComponent<LineRenderer>();
        line.SetPositions(std::span<const Vec2>(points.begin(), points.size()));
        line.SetStartWidth(width);
        line.SetEndWidth(width);
        line.SetStartColor(start);
        line.SetEndColor(end);
        return line;
    }

    void Draw() {
        WorldRenderer renderer(platform->Device());
        renderer.Render(scene, screen);
        ASSERT_TRUE(platform->Device().ReadPixels(image));
    }

    /// The pixel under a world point.
    Rgb At(Vec2 world) const {
        const int column = static_cast<int>(std::floor((world.x + 10.0f) * 10.0f));
        const int rowFromBottom = static_cast<int>(std::floor((world.y + 5.0f) * 10.0f));
        const int row = Size.height - 1 - rowFromBottom;
        const std::size_t at = (static_cast<std::size_t>(row) * image.width + column) * 4;
        return {image.rgba[at], image.rgba[at + 1], image.rgba[at + 2]};
    }

    /// Checks every pixel of a table; on any failure the frame is saved and its path printed.
    struct PixelCase {
        const char* what;
        Vec2 world;
        Rgb expected;
        int tolerance = 3;
    };
    void ExpectPixels(std::initializer_list<PixelCase> cases, const char* file) {
        bool failed = false;
        for (const PixelCase& c : cases) {
            const Rgb actual = At(c.world);
            const bool ok = std::abs(actual.r - c.expected.r) <= c.tolerance &&
                            std::abs(actual.g - c.expected.g) <= c.tolerance &&
                            std::abs(actual.b - c.expected.b) <= c.tolerance;
            EXPECT_TRUE(ok) << c.what << " at (" << c.world.x << ", " << c.world.y << "): expected "
                            << ToText(c.expected) << ", got " << ToText(actual);
            failed = failed || !ok;
        }
        if (failed) {
            const auto path = std::filesystem::path(::testing::TempDir()) / file;
            if (SaveImagePng(image, path))
                std::cout << "frame saved to " << path.string() << "\n";
        }
    }

    std::unique_ptr<Platform> platform;
    Time time;
    Screen screen;
    Scene scene{"Render", HostServices{.time = &time, .screen = &screen}};
    std::shared_ptr<Sprite> white;
    Image image;
};

constexpr Color Red{1, 0, 0, 1}, Green{0, 1, 0, 1}, Blue{0, 0, 1, 1}, Yellow{1, 1, 0, 1};
constexpr Color Magenta{1, 0, 1, 1}, Cyan{0, 1, 1, 1};
constexpr Rgb Backdrop{26, 51, 77};

TEST_F(WorldRendererTest, KnownSceneShowsColoursOrderAndShapes) {
    AddCamera({0.1f, 0.2f, 0.3f, 1.0f});

    AddSprite("Tinted", {-8, 3}, {2, 2}, {1.0f, 0.5f, 0.0f, 1.0f}, 0);
    // Higher orders draw over lower ones, whatever the creation order.
    AddSprite("High", {-5, 3}, {2, 2}, Green, 2);
    AddSprite("Low", {-5, 3}, {2, 2}, Red, 1);
    // Equal orders: the later renderer draws on top.
    AddSprite("First", {-2, 3}, {2, 2}, Blue, 3);
    AddSprite("Second", {-2, 3}, {2, 2}, Yellow, 3);
    // Equal orders, different depths: the nearer (smaller z) draws on top, though created first.
    AddSprite("Near", {1, 3, 0}, {2, 2}, Magenta, 4);
    AddSprite("Far", {1, 3, 1}, {2, 2}, Cyan, 4);

    // A 4 × 4 texture in quadrants, row 0 at the bottom: red, green below; blue, white above. (The
    // software renderer samples textures under four texels wide as their first texel, so no 2 × 2.)
    auto quads = std::make_shared<Texture2D>(4, 4, "Quadrants");
    quads->SetFilter(FilterMode::Point);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            quads->SetPixel(x, y, y < 2 ? (x < 2 ? Red : Green) : (x < 2 ? Blue : Color{1, 1, 1, 1}));
    AddSprite("Quadrants", {5, 3}, {1, 1}, {1, 1, 1, 1}, 0, Sprite::FromTexture(quads, 2.0f));
    // A sprite cut from the texture: only the bottom-right quadrant, 2 × 2 m.
    auto cut = std::make_shared<Sprite>();
    cut->texture = quads;
    cut->rect = {2, 0, 2, 2};
    cut->pixelsPerUnit = 1.0f;
    AddSprite("Cut", {8, 3}, {1, 1}, {1, 1, 1, 1}, 0, cut);

    // A bar 4 × 0.4 turned upright: it must reach up to y -0.5 and leave its unturned span empty.
    AddSprite("Turned", {-4, -2.5f}, {4, 0.4f}, {1, 1, 1, 1}, 0).Object().SetRotation(90.0f);

    // A line from red to blue along its length, and an L whose outer corner must be filled.
    AddLine("Gradient", {{-2, -2}, {8, -2}}, 1.0f, Red, Blue);
    AddLine("Corner", {{2, -3.2f}, {6, -3.2f}, {6, -4.6f}}, 0.5f, Yellow, Yellow);
    // Points local to a moved and scaled object: (0, 0)..(1, 0) becomes (-9, -4)..(-7, -4).
    LineRenderer& local = AddLine("Local", {{0, 0}, {1, 0}}, 0.3f, Green, Green);
    local.SetUseWorldSpace(false);
    local.Object().SetPosition({-9, -4});
    local.Object().SetLocalScale({2, 2});

    // None of these may show: a disabled renderer, one on an inactive object, a destroyed one.
    AddSprite("Disabled", {8, -4}, {1, 1}, Red, 50).SetEnabled(false);
    AddSprite("Hidden", {8, -4}, {1, 1}, Red, 50).Object().SetActive(false);
    scene.Destroy(AddSprite("Gone", {8, -4}, {1, 1}, Red, 50).Object());

    Draw();
    ExpectPixels(
        {
            {"clear colour", {0.0f, 0.0f}, Backdrop},
            {"tint", {-8.0f, 3.0f}, {255, 128, 0}},
            {"higher order on top", {-5.0f, 3.0f}, {0, 255, 0}},
            {"later of equal orders on top", {-2.0f, 3.0f}, {255, 255, 0}},
            {"nearer of equal orders on top", {1.0f, 3.0f}, {255, 0, 255}},
            {"texel row 0 at the bottom left", {4.5f, 2.5f}, {255, 0, 0}},
            {"bottom right texel", {5.5f, 2.5f}, {0, 255, 0}},
            {"top left texel", {4.5f, 3.5f}, {0, 0, 255}},
            {"top right texel", {5.5f, 3.5f}, {255, 255, 255}},
            {"sprite rect", {8.0f, 3.0f}, {0, 255, 0}},
            {"turned bar top", {-4.0f, -0.8f}, {255, 255, 255}},
            {"turned bar's unturned span", {-5.5f, -2.5f}, Backdrop},
            {"line start", {-1.6f, -2.0f}, {245, 0, 10}, 12},
            {"line middle", {3.0f, -2.0f}, {128, 0, 128}, 12},
            {"line end", {7.6f, -2.0f}, {10, 0, 245}, 12},
            {"line edge", {3.0f, -1.6f}, {128, 0, 128}, 12},
            {"beyond line width", {3.0f, -1.35f}, Backdrop},
            {"mitred outer corner", {6.18f, -3.02f}, {255, 255, 0}},
            {"local line", {-7.3f, -4.0f}, {0, 255, 0}},
            {"past local line end", {-6.6f, -4.0f}, Backdrop},
            {"disabled, inactive and destroyed", {8.0f, -4.0f}, Backdrop},
        },
        "world_renderer_known_scene.png");
}

TEST_F(WorldRendererTest, WithoutCameraOnlyBlack) {
    AddSprite("Tinted", {0, 0}, {20, 10}, Red, 0);
    Draw();
    ExpectPixels({{"centre", {0, 0}, {0, 0, 0}, 0}, {"corner", {-9.5f, 4.5f}, {0, 0, 0}, 0}},
                 "world_renderer_no_camera.png");
}

TEST_F(WorldRendererTest, BatchesRunsOfOneTextureAndCullsWhatIsOffScreen) {
    AddCamera({0, 0, 0, 1});
    // Two-texel textures: the software renderer draws a one-texel one as flat colour.
    auto twoTexels = [](const char* name) {
        auto texture = std::make_shared<Texture2D>(2, 1, name);
        texture->SetPixel(0, 0, {1, 1, 1, 1});
        texture->SetPixel(1, 0, {1, 1, 1, 1});
        texture->Apply();
        return Sprite::FromTexture(texture, 2.0f);
    };
    auto wide = twoTexels("Wide");
    auto other = twoTexels("Other");
    // Creation order mixes the textures; the sorting orders bring two runs of the first together.
    AddSprite("A", {0, 0}, {1, 1}, Red, 0, wide);
    AddSprite("B", {1, 0}, {1, 1}, Red, 1, other);
    AddSprite("C", {2, 0}, {1, 1}, Red, 0, wide);
    AddSprite("D", {3, 0}, {1, 1}, Red, 2, wide);
    AddSprite("E", {4, 0}, {1, 1}, Red, 2, wide);
    AddSprite("Far right", {30, 0}, {1, 1}, Red, 0, wide);
    AddSprite("Far down", {0, -20}, {1, 1}, Red, 2, other);
    // A big sprite centred off screen still reaches into the view: drawn.
    AddSprite("Overhang", {-14, 0}, {10, 1}, Red, 2, wide);
    // Three lines in a row share the flat-colour call.
    for (const char* name : {"L1", "L2", "L3"})
        AddLine(name, {{-5, 2}, {5, 2}}, 0.1f, Red, Red).SetSortingOrder(3);
    AddSprite("Transparent", {0, 0}, {1, 1}, {1, 1, 1, 0}, 0, wide);

    WorldRenderer renderer(platform->Device());
    for (int frame = 0; frame < 2; ++frame) {
        renderer.Render(scene, screen);
        // [A C] wide, [B] other, [D E Overhang] wide, [L1 L2 L3] flat.
        EXPECT_EQ(renderer.LastStats().drawCalls, 4) << "frame " << frame;
        EXPECT_EQ(renderer.LastStats().drawn, 9) << "frame " << frame;
        EXPECT_EQ(renderer.LastStats().culled, 2) << "frame " << frame;
    }
}

TEST_F(WorldRendererTest, DegenerateLinesDrawNothing) {
    AddCamera({0, 0, 0, 1});
    AddLine("Empty", {}, 1.0f, Red, Red);
    AddLine("One point", {{0, 0}}, 1.0f, Red, Red);
    AddLine("Repeated point", {{1, 1}, {1, 1}, {1, 1}}, 1.0f, Red, Red);
    AddLine("Zero width", {{0, 0}, {1, 0}}, 0.0f, Red, Red);
    AddLine("Not a number", {{0, 0}, {std::nanf(""), 0}}, 1.0f, Red, Red);
    // Duplicates and a hairpin inside a real line are fine.
    AddLine("Hairpin", {{-3, 0}, {-3, 0}, {3, 0}, {-3, 0.001f}}, 0.2f, Red, Red);
    WorldRenderer renderer(platform->Device());
    renderer.Render(scene, screen);
    EXPECT_EQ(renderer.LastStats().drawn, 1);
}

} // namespace
} // namespace host

namespace host {
namespace {

// The software renderer's kept layer: the same pixels as drawing everything, frame after frame, with
// a moving sprite between two static layers and the camera moved in between.
TEST_F(WorldRendererTest, AKeptLayerShowsWhatDrawingEverythingShowsAndFollowsTheCamera) {
    Camera& camera = AddCamera({0.1f, 0.2f, 0.3f, 1.0f});
    AddSprite("Wall", {-3, 0}, {14, 10}, {0.2f, 0.4f, 0.6f, 0.9f}, -10); // x -10 .. 4, the whole height
    SpriteRenderer& car = AddSprite("Car", {-9, 0}, {2, 2}, Red, 0);
    AddSprite("Post", {-5, 0}, {1, 4}, Green, 5); // over the car as it passes

    std::string error;
    auto reference = CreateHeadlessPlatform(Size, error);
    ASSERT_TRUE(reference) << error;
    WorldRenderer layered(platform->Device());
    WorldRenderer everything(reference->Device());
    everything.SetLayerEnabled(false);
    Image expected;
    int framesFromLayer = 0;
    auto frame = [&](const char* what) {
        layered.Render(scene, screen);
        everything.Render(scene, screen);
        ASSERT_TRUE(platform->Device().ReadPixels(image));
        ASSERT_TRUE(reference->Device().ReadPixels(expected));
        framesFromLayer += layered.LastStats().fromLayer > 0 ? 1 : 0;
        if (image.rgba != expected.rgba) {
            SaveImagePng(image, std::filesystem::path(::testing::TempDir()) / "layered.png");
            SaveImagePng(expected, std::filesystem::path(::testing::TempDir()) / "everything.png");
            FAIL() << what << ": the layered frame differs (both saved to " << ::testing::TempDir() << ")";
        }
    };
    for (int i = 0; i < 8; ++i) {
        car.Object().SetPosition({-9.0f + 0.5f * static_cast<float>(i), 0.0f, 0.0f});
        frame("the car moving");
    }
    EXPECT_GE(framesFromLayer, 5) << "the wall is kept from the second frame on";
    ExpectPixels({{"the post over the car", {-5, 0.5f}, {0, 255, 0}},
                  {"the car over the wall", {-5.8f, 0.5f}, {255, 0, 0}},
                  {"the wall, 90 % over the background", {-2, 3}, {48, 97, 145}}},
                 "layer_order.png");

    // Screen column 115 shows world x 1.5 (the wall) with the camera at the origin, and world x 4.5 (the
    // background) once the camera is 3 m further right: a stale layer would still show the wall there.
    auto columnColour = [&](int column) {
        const std::size_t at = (static_cast<std::size_t>(50) * image.width + column) * 4;
        return Rgb{image.rgba[at], image.rgba[at + 1], image.rgba[at + 2]};
    };
    ASSERT_NEAR(columnColour(115).b, 145, 2) << "world x 1.5 is wall before the move";
    camera.Object().SetPosition({3.0f, 0.0f, -10.0f});
    frame("the first frame after the camera moved");
    EXPECT_GT(layered.LastStats().fromLayer, 0) << "the still wall stays kept as the camera moves";
    EXPECT_EQ(columnColour(115).b, 77) << "world x 4.5 is background after the move";
    // The camera following a car moves by fractions of a pixel and back; the kept wall lands where
    // drawing it anew puts it.
    for (int i = 0; i < 12; ++i) {
        camera.Object().SetPosition(
            {3.0f - 0.37f * static_cast<float>(i), 0.13f * static_cast<float>(i % 3), -10.0f});
        frame("the camera moving by fractions of a pixel");
        EXPECT_GT(layered.LastStats().fromLayer, 0) << i;
    }
    // A zoom changes every pixel of the wall: the tiles are drawn again that very frame.
    camera.SetOrthographicSize(4.0f);
    frame("the first frame after a zoom");
    EXPECT_EQ(layered.LastStats().fromLayer, 0) << "a zoom drops the kept tiles";
    for (int i = 0; i < 3; ++i)
        frame("the zoomed camera still");
    EXPECT_GT(layered.LastStats().fromLayer, 0) << "the tiles are kept again";
}

} // namespace
} // namespace host

namespace host {
namespace {

// An opaque quad over the whole view hides what lies under it, so that goes undrawn; a quad that lets
// anything through (a translucent tint, a texture with a hole, a view not fully covered) hides nothing.
TEST_F(WorldRendererTest, AnOpaqueQuadOverTheWholeViewHidesWhatLiesUnderIt) {
    AddCamera({0.1f, 0.2f, 0.3f, 1.0f});
    AddSprite("Wall", {0, 0}, {20, 10}, Red, -30);
    AddSprite("Course", {-5, 0}, {2, 2}, Yellow, -10);
    SpriteRenderer& curtain = AddSprite("Curtain", {0, 0}, {20.5f, 10.5f}, {0.0f, 0.25f, 0.5f, 1.0f}, -4);
    AddSprite("Grid", {3, 0}, {0.5f, 8}, Green, -3);
    auto holed = std::make_shared<Texture2D>(2, 1, "Holed");
    holed->SetPixel(0, 0, {1, 1, 1, 1});
    holed->SetPixel(1, 0, {1, 1, 1, 0.5f});
    holed->Apply();
    const auto holedSprite = Sprite::FromTexture(holed, 2.0f, "Holed");

    struct Case {
        const char* what;
        Color tint;
        Vec2 scale;
        std::shared_ptr<Sprite> sprite;
        int hidden;
    };
    const Case cases[] = {
        {"opaque over the whole view", {0.0f, 0.25f, 0.5f, 1.0f}, {20.5f, 10.5f}, white, 2},
        {"translucent", {0.0f, 0.25f, 0.5f, 0.99f}, {20.5f, 10.5f}, white, 0},
        {"a texture with a hole", {0.0f, 0.25f, 0.5f, 1.0f}, {20.5f, 21.0f}, holedSprite, 0}, // 1 x 0.5 m
        {"short of the edge", {0.0f, 0.25f, 0.5f, 1.0f}, {19.5f, 10.5f}, white, 0},
    };
    for (const Case& c : cases) {
        curtain.SetColor(c.tint);
        curtain.SetSprite(c.sprite);
        curtain.Object().SetLocalScale(c.scale);
        WorldRenderer renderer(platform->Device());
        renderer.Render(scene, screen);
        EXPECT_EQ(renderer.LastStats().hidden, c.hidden) << c.what;
        ASSERT_TRUE(platform->Device().ReadPixels(image));
        if (c.hidden > 0)
            ExpectPixels({{"the curtain", {-5, 0}, {0, 64, 128}}, {"the grid over it", {3, 0}, {0, 255, 0}}},
                         "curtain.png");
    }
}

} // namespace
} // namespace host

namespace host {
namespace {

// Two renderers taking turns on one device (two scenes shown alternately) never show each other's layer.
TEST_F(WorldRendererTest, RenderersSharingADeviceNeverShowEachOthersLayer) {
    AddCamera({0.1f, 0.2f, 0.3f, 1.0f});
    AddSprite("Wall", {0, 0}, {20, 10}, {1.0f, 0.0f, 0.0f, 0.9f}, 0);
    Scene other{"Other", HostServices{.time = &time, .screen = &screen}};
    Camera& otherCamera = other.CreateObject("Main Camera").AddComponent<Camera>();
    otherCamera.Object().SetPosition({0.0f, 0.0f, -10.0f});
    otherCamera.SetBackgroundColor({0.1f, 0.2f, 0.3f, 1.0f});
    GameObject& otherWall = other.CreateObject("Wall");
    otherWall.SetLocalScale({20, 10});
    auto& otherView = otherWall.AddComponent<SpriteRenderer>();
    otherView.SetSprite(white);
    otherView.SetColor({0.0f, 0.0f, 1.0f, 0.9f});

    WorldRenderer first(platform->Device());
    WorldRenderer second(platform->Device());
    for (int i = 0; i < 6; ++i) {
        first.Render(scene, screen);
        ASSERT_TRUE(platform->Device().ReadPixels(image));
        ExpectPixels({{"the first scene's wall", {0, 0}, {232, 5, 8}}}, "first.png");
        second.Render(other, screen);
        ASSERT_TRUE(platform->Device().ReadPixels(image));
        ExpectPixels({{"the second scene's wall", {0, 0}, {3, 5, 237}}}, "second.png");
    }
}

TEST_F(WorldRendererTest, ABatchDrawsWhatASpriteObjectPerQuadDraws) {
    // Two-texel sprites keep the textured path; the white one goes as flat colour.
    auto texture = std::make_shared<Texture2D>(2, 1, "Striped");
    texture->SetPixel(0, 0, {1, 1, 1, 1});
    texture->SetPixel(1, 0, {0.5f, 0.5f, 0.5f, 1});
    texture->Apply();
    const auto striped = Sprite::FromTexture(texture, 2.0f, "Striped");
    struct PieceCase {
        Vec2 position;
        float angle;
        Vec2 scale;
        Color tint;
        int order;
        bool striped;
    };
    // Equal orders draw in creation order, across the batch and the sprites around it.
    const PieceCase pieces[] = {
        {{1.0f, 1.0f}, 30.0f, {4.0f, 2.0f}, {1, 0, 0, 0.8f}, 2, false},
        {{-2.0f, 0.0f}, -15.0f, {3.0f, 3.0f}, {0, 1, 0, 1}, 1, true},
        {{0.5f, 0.5f}, 0.0f, {2.0f, 5.0f}, {0, 0, 1, 0.5f}, 2, false},
        {{40.0f, 0.0f}, 0.0f, {1.0f, 1.0f}, {1, 1, 1, 1}, 2, true}, // off screen
        {{-1.0f, -1.0f}, 45.0f, {6.0f, 0.5f}, {1, 1, 0, 0.7f}, 3, true},
    };
    const Vec2 rootPosition{0.5f, -0.5f};
    const float rootAngle = 10.0f;
    auto build = [&](Scene& target, bool batched) {
        Camera& camera = target.CreateObject("Main Camera").AddComponent<Camera>();
        camera.Object().SetPosition({0.0f, 0.0f, -10.0f});
        camera.SetOrthographicSize(5.0f);
        camera.SetBackgroundColor({0.1f, 0.2f, 0.3f, 1.0f});
        auto sprite = [&](const char* name, Vec2 position, Vec2 scale, Color tint, int order) {
            GameObject& object = target.CreateObject(name);
            object.SetPosition({position, 0.0f});
            object.SetLocalScale(scale);
            auto& renderer = object.AddComponent<SpriteRenderer>();
            renderer.SetSprite(white);
            renderer.SetColor(tint);
            renderer.SetSortingOrder(order);
        };
        sprite("Under", {0, 0}, {12, 6}, {0.3f, 0.3f, 0.9f, 1}, 2);
        GameObject& picture = target.CreateObject("Picture");
        if (batched) {
            auto& batch = picture.AddComponent<QuadBatchRenderer>();
            const Affine2D root = Affine2D::FromTrs(rootPosition, rootAngle, {1, 1});
            for (const PieceCase& p : pieces)
                batch.Add(root * Affine2D::FromTrs(p.position, p.angle, p.scale), p.striped ? striped : white,
                          p.tint, p.order);
        } else {
            GameObject& root = target.CreateObject("Root", &picture);
            root.SetLocalPosition({rootPosition, 0.0f});
            root.SetLocalRotation(rootAngle);
            for (const PieceCase& p : pieces) {
                GameObject& child = target.CreateObject("Piece", &root);
                child.SetLocalPosition({p.position, 0.0f});
                child.SetLocalRotation(p.angle);
                child.SetLocalScale(p.scale);
                auto& renderer = child.AddComponent<SpriteRenderer>();
                renderer.SetSprite(p.striped ? striped : white);
                renderer.SetColor(p.tint);
                renderer.SetSortingOrder(p.order);
            }
        }
        sprite("Over", {-1, 1}, {3, 3}, {1, 0.5f, 0, 0.6f}, 2);
    };
    Scene objects{"Objects", HostServices{.time = &time, .screen = &screen}};
    Scene batched{"Batched", HostServices{.time = &time, .screen = &screen}};
    build(objects, false);
    build(batched, true);

    WorldRenderer first(platform->Device());
    first.SetLayerEnabled(false);
    first.Render(objects, screen);
    ASSERT_TRUE(platform->Device().ReadPixels(image));
    const Image expected = image;
    WorldRenderer second(platform->Device());
    second.SetLayerEnabled(false);
    second.Render(batched, screen);
    ASSERT_TRUE(platform->Device().ReadPixels(image));
    EXPECT_TRUE(expected.rgba == image.rgba) << "the batch drew other pixels";
    EXPECT_EQ(second.LastStats().drawn, first.LastStats().drawn);
    EXPECT_EQ(second.LastStats().culled, first.LastStats().culled);
    EXPECT_EQ(second.LastStats().culled, 1);
    EXPECT_EQ(second.LastStats().drawCalls, first.LastStats().drawCalls);
    EXPECT_EQ(first.LastStats().drawn, 6) << "under, four pieces in view, over";
}

TEST_F(WorldRendererTest, BatchesAmongManySpritesKeepTheDrawingOrderOfSpritesAlone) {
    // Random translucent pieces over each other at a few orders and depths, some drawn by sprite objects
    // and some by two batches, one filled in one go and one between the sprites (its quads then interleave
    // with them in creation order); a few sprites are gone again, which reshuffles the draw list.
    struct PieceCase {
        Vec2 position;
        Vec2 scale;
        Color tint;
        int order;
        int batch; // 0: a sprite object, 1: the first batch, 2: the second
    };
    std::mt19937 random(7);
    auto uniform = [&random](float low, float high) {
        return std::uniform_real_distribution<float>(low, high)(random);
    };
    for (const bool interleaved : {false, true}) {
        std::vector<PieceCase> pieces;
        for (int i = 0; i < 300; ++i) {
            const int batch = i >= 100 && i < 180 ? 1 : (interleaved && i % 3 == 0 ? 2 : 0);
            pieces.push_back({{uniform(-9, 9), uniform(-4, 4)},
                              {uniform(0.5f, 4), uniform(0.5f, 4)},
                              {uniform(0, 1), uniform(0, 1), uniform(0, 1), uniform(0.3f, 0.9f)},
                              static_cast<int>(random() % 4),
                              batch});
        }
        auto build = [&](Scene& target, bool batched) {
            Camera& camera = target.CreateObject("Main Camera").AddComponent<Camera>();
            camera.Object().SetPosition({0.0f, 0.0f, -10.0f});
            camera.SetOrthographicSize(5.0f);
            camera.SetBackgroundColor({0.1f, 0.2f, 0.3f, 1.0f});
            GameObject* holders[3] = {nullptr, &target.CreateObject("First"), &target.CreateObject("Second")};
            holders[2]->SetPosition({0.0f, 0.0f, 1.0f}); // farther: under the others of its orders
            QuadBatchRenderer* batches[3] = {nullptr, nullptr, nullptr};
            if (batched)
                for (int b = 1; b < 3; ++b)
                    batches[b] = &holders[b]->AddComponent<QuadBatchRenderer>();
            std::vector<GameObject*> made;
            for (const PieceCase& p : pieces) {
                if (batched && p.batch > 0) {
                    batches[p.batch]->Add(Affine2D::FromTrs(p.position, 0.0f, p.scale), white, p.tint,
                                          p.order);
                    continue;
                }
                GameObject& object = target.CreateObject("Piece", p.batch > 0 ? holders[p.batch] : nullptr);
                object.SetLocalPosition({p.position, p.batch > 0 ? 0.0f : static_cast<float>(random() % 2)});
                object.SetLocalScale(p.scale);
                auto& renderer = object.AddComponent<SpriteRenderer>();
                renderer.SetSprite(white);
                renderer.SetColor(p.tint);
                renderer.SetSortingOrder(p.order);
                if (p.batch == 0)
                    made.push_back(&object);
            }
            for (std::size_t i = 0; i < made.size(); i += 17)
                target.Destroy(*made[i]);
            target.FlushDestroyed();
        };
        Scene objects{"Objects", HostServices{.time = &time, .screen = &screen}};
        Scene batched{"Batched", HostServices{.time = &time, .screen = &screen}};
        const auto seed = random();
        random.seed(seed);
        build(objects, false);
        random.seed(seed);
        build(batched, true);

        WorldRenderer first(platform->Device());
        first.SetLayerEnabled(false);
        first.Render(objects, screen);
        ASSERT_TRUE(platform->Device().ReadPixels(image));
        const Image expected = image;
        WorldRenderer second(platform->Device());
        second.SetLayerEnabled(false);
        for (int frame = 0; frame < 2; ++frame) { // sorted, then the kept order
            second.Render(batched, screen);
            ASSERT_TRUE(platform->Device().ReadPixels(image));
            EXPECT_TRUE(expected.rgba == image.rgba) << "interleaved " << interleaved << ", frame " << frame;
            EXPECT_EQ(second.LastStats().drawn, first.LastStats().drawn);
        }
    }
}

} // namespace
} // namespace host
