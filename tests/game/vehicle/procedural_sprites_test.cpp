// The generated sprites: sizes, filtering, caching, and the texels the look depends on.
#include "game/vehicle/prototype_sprites.hpp"
#include "game/vehicle/sci_fi_visuals.hpp"

#include <cmath>
#include <gtest/gtest.h>

namespace game {
namespace {

// Channels are compared after storage as bytes, so a stored value can miss the computed one by a
// rounding error; one byte step leaves room for that and little more.
constexpr float ByteTolerance = 1.0f / 255.0f;

// Takes the row first, whereas GetPixel takes the column first. Swapping the two goes unnoticed on
// symmetric texels such as (127, 127) but checks the wrong place elsewhere.
void ExpectTexel(const host::Texture2D& texture, int row, int column, host::Color expected) {
    const host::Color actual = texture.GetPixel(column, row);
    SCOPED_TRACE(::testing::Message() << texture.Name() << " row " << row << " column " << column);
    EXPECT_NEAR(actual.r, expected.r, ByteTolerance);
    EXPECT_NEAR(actual.g, expected.g, ByteTolerance);
    EXPECT_NEAR(actual.b, expected.b, ByteTolerance);
    EXPECT_NEAR(actual.a, expected.a, ByteTolerance);
}

struct SpriteCase {
    const char* label;
    // The getter returns a reference to a shared pointer, which lets the test call it twice and
    // compare the sprite's address.
    const std::shared_ptr<host::Sprite>& (*get)();
    const char* textureName;
    int width;
    int height;
    host::FilterMode filter;
    float worldWidth;
    float worldHeight;
};

// World size is the texture size over the texels per unit: the beam's 256 x 64 texels cover 4 x 1
// units, while the other sprites cover 1 x 1. Builders that scale a beam must divide the length by
// 4. The centred pivot makes a child's position its middle.
TEST(ProceduralSprites, EachSpriteHasItsTextureSizeFilterAndWorldSize) {
    const SpriteCase cases[] = {
        {"white", &PrototypeSprites::White, "S0_White", 1, 1, host::FilterMode::Point, 1, 1},
        {"circle", &PrototypeSprites::Circle, "S0_Circle", 64, 64, host::FilterMode::Bilinear, 1, 1},
        {"wheel", &SciFiVisuals::PolishedWheelSprite, "PolishedWheel", 256, 256, host::FilterMode::Bilinear,
         1, 1},
        {"beam", &SciFiVisuals::PolishedBeamSprite, "PolishedBeam", 256, 64, host::FilterMode::Bilinear, 4,
         1},
    };
    for (const SpriteCase& c : cases) {
        SCOPED_TRACE(c.label);
        const auto& sprite = c.get();
        ASSERT_TRUE(sprite);
        ASSERT_TRUE(sprite->texture);
        EXPECT_EQ(sprite->texture->Name(), c.textureName);
        EXPECT_EQ(sprite->texture->Width(), c.width);
        EXPECT_EQ(sprite->texture->Height(), c.height);
        EXPECT_EQ(sprite->texture->Filter(), c.filter);
        EXPECT_FLOAT_EQ(sprite->WorldSize().x, c.worldWidth);
        EXPECT_FLOAT_EQ(sprite->WorldSize().y, c.worldHeight);
        EXPECT_FLOAT_EQ(sprite->pivot.x, 0.5f);
        EXPECT_FLOAT_EQ(sprite->pivot.y, 0.5f);
        // Requests share one sprite: builders never regenerate the pixels.
        EXPECT_EQ(c.get().get(), sprite.get());
    }
}

TEST(ProceduralSprites, WhiteIsOneOpaqueWhiteTexel) {
    ExpectTexel(*PrototypeSprites::White()->texture, 0, 0, {1, 1, 1, 1});
}

TEST(ProceduralSprites, CircleHasAHardEdgeAtItsRadius) {
    const auto& texture = *PrototypeSprites::Circle()->texture;
    ExpectTexel(texture, 31, 31, {1, 1, 1, 1});
    // On row 31 columns 2 and 61 lie 29.5 across from the centre, inside; columns 1 and 62 at 30.5 outside.
    ExpectTexel(texture, 31, 61, {1, 1, 1, 1});
    // The centre lies at 31.5, between texels, so columns 61 and 62 bracket the radius on the
    // right as 2 and 1 do on the left. Alpha goes from 1 to 0 in one texel, with no soft edge.
    ExpectTexel(texture, 31, 62, {0, 0, 0, 0});
    ExpectTexel(texture, 31, 2, {1, 1, 1, 1});
    ExpectTexel(texture, 31, 1, {0, 0, 0, 0});
    ExpectTexel(texture, 0, 0, {0, 0, 0, 0});
    ExpectTexel(texture, 63, 63, {0, 0, 0, 0});
}

TEST(ProceduralSprites, WheelCentreIsTheBlueHubCap) {
    ExpectTexel(*SciFiVisuals::PolishedWheelSprite()->texture, 127, 127, {0.097f, 0.4385f, 0.738f, 1.0f});
}

TEST(ProceduralSprites, WheelBandsHubAndHighlightHaveTheirShades) {
    struct TexelCase {
        const char* what;
        int row;
        int column;
        host::Color expected;
    };
    // Row 127 runs along the centre line to the right (y = -0.00195); each value worked out by hand.
    const TexelCase cases[] = {
        {"glint on the cap", 133, 122, {0.92f, 0.97f, 1.0f, 1.0f}},
        {"dark hub ring, r 0.084", 127, 149, {0.015f, 0.025f, 0.05f, 1.0f}},
        {"light hub ring, r 0.115", 127, 157, {0.28f, 0.33f, 0.42f, 1.0f}},
        {"spoke on the disc, r 0.248, theta -0.45 deg", 127, 191, {0.05175f, 0.06341f, 0.10006f, 1.0f}},
        {"disc between spokes, straight down, r 0.252", 63, 127, {0.07412f, 0.08824f, 0.13471f, 1.0f}},
        {"highlight arc at 135 deg, r 0.356", 192, 63, {0.77146f, 0.79969f, 0.851f, 1.0f}},
        {"rim lip, r 0.424, t 0.529", 127, 236, {0.09586f, 0.11115f, 0.15702f, 1.0f}},
        {"tyre inside the fade, r 0.459", 127, 245, {0.008f, 0.012f, 0.024f, 1.0f}},
    };
    const auto& texture = *SciFiVisuals::PolishedWheelSprite()->texture;
    for (const TexelCase& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectTexel(texture, c.row, c.column, c.expected);
    }
}

TEST(ProceduralSprites, WheelRimFadesWithTheSquareOfTheEdgeAlpha) {
    const auto& texture = *SciFiVisuals::PolishedWheelSprite()->texture;
    // The two counters prove that both branches below were reached; without them a wrong radius
    // formula could skip every check and still pass.
    int checkedFade = 0;
    int checkedOutside = 0;
    for (int i = 0; i < 256; ++i) {
        for (int j = 0; j < 256; ++j) {
            // Texel centres sit at half steps, so the coordinates run from about -0.498 to 0.498
            // and the corners reach a radius of about 0.70, well outside the wheel.
            const float x = (j - 127.5f) / 256.0f;
            const float y = (i - 127.5f) / 256.0f;
            const float r = std::sqrt(x * x + y * y);
            const float alpha = texture.GetPixel(j, i).a;
            if (r > 0.495f) {
                ASSERT_EQ(alpha, 0.0f) << "row " << i << " column " << j;
                ++checkedOutside;
            } else if (r > 0.475f) {
                // The edge value falls from 1 at radius 0.475 to 0 at 0.495, and the stored alpha
                // is its square: halfway, at 0.485, it is 0.5 and alpha is 0.25. A linear fade
                // would fail here.
                const float c = (0.495f - r) / 0.02f;
                ASSERT_NEAR(alpha, c * c, ByteTolerance) << "row " << i << " column " << j;
                ++checkedFade;
            }
        }
    }
    EXPECT_GT(checkedFade, 100);
    EXPECT_GT(checkedOutside, 1000);
}

TEST(ProceduralSprites, BeamIsAShadedCapsule) {
    const auto& texture = *SciFiVisuals::PolishedBeamSprite()->texture;
    // Row 40 is v = 40.5 / 64 = 0.633, below the stripe. The smooth curve 3v² - 2v³ gives 0.695,
    // so red is 0.018 + 0.202 * 0.695 = 0.158.
    ExpectTexel(texture, 40, 128, {0.158f, 0.189f, 0.245f, 1.0f});
    // Row 46 (v = 0.727) lies in the highlight stripe: the base moved 72 % towards the sheen.
    const float v = 46.5f / 64.0f;
    // The base shade rises smoothly from the bottom edge to the top; at this row s is about 0.817,
    // so red is 0.183 before the sheen and about 0.570 after it.
    const float s = 3 * v * v - 2 * v * v * v;
    const auto towards = [&](float base, float sheen) { return base + (sheen - base) * 0.72f; };
    ExpectTexel(texture, 46, 128,
                {towards(0.018f + 0.202f * s, 0.72f), towards(0.026f + 0.234f * s, 0.77f),
                 towards(0.05f + 0.28f * s, 0.84f), 1.0f});
    // The stripe stops short of the rounded ends: column 17 (u / 256 = 0.068) keeps the base colour.
    ExpectTexel(texture, 46, 17, {0.018f + 0.202f * s, 0.026f + 0.234f * s, 0.05f + 0.28f * s, 1.0f});
    // Column 18 is 18.5 / 256 = 0.072 along the beam and already has the sheen, so together with
    // column 17 this pins the stripe's start to a single texel.
    ExpectTexel(texture, 46, 18,
                {towards(0.018f + 0.202f * s, 0.72f), towards(0.026f + 0.234f * s, 0.77f),
                 towards(0.05f + 0.28f * s, 0.84f), 1.0f});
    // The dark outline near the top and bottom edges, nothing beyond the capsule's ends.
    ExpectTexel(texture, 5, 128, {0.006f, 0.012f, 0.026f, 1.0f});
    ExpectTexel(texture, 0, 128, {0, 0, 0, 0});
    ExpectTexel(texture, 32, 0, {0, 0, 0, 0});
    ExpectTexel(texture, 32, 255, {0, 0, 0, 0});
    // Columns 2 and 253 must show something on the middle row, so the capsule's tips lie within
    // the outer two texels at each end. Here the column comes first.
    EXPECT_GT(texture.GetPixel(2, 32).a, 0.0f);
    EXPECT_GT(texture.GetPixel(253, 32).a, 0.0f);
}

} // namespace
} // namespace game
