// The shaded wheel and beam sprites, painted texel by texel once per process.
#include "game/vehicle/sci_fi_visuals.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace game {

// Paints the wheel and beam sprites from formulas and keeps one shared copy of each. Both pointers
// stay null until a sprite is first asked for; the accessor then creates the texture, fills it
// texel by texel, wraps it in a sprite and stores it, and later calls return the stored one. The
// wheel's colour depends on the distance and angle from its centre, the beam's on the distance
// from a line segment. Soft edges are written into the alpha channel.
std::shared_ptr<host::Sprite> SciFiVisuals::_polishedWheelSprite;
std::shared_ptr<host::Sprite> SciFiVisuals::_polishedBeamSprite;

namespace {

struct Rgb {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
};

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

Rgb Lerp(Rgb a, Rgb b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t)};
}

// Texels lie row after row with four bytes each, in the order red, green, blue, alpha. Column and
// row must be inside the texture, as the index is not checked.
void Write(host::Texture2D& texture, int column, int row, host::Color color) {
    std::uint8_t* p = &texture.Pixels()[(static_cast<std::size_t>(row) * texture.Width() + column) * 4];
    p[0] = host::ToByte(color.r);
    p[1] = host::ToByte(color.g);
    p[2] = host::ToByte(color.b);
    p[3] = host::ToByte(color.a);
}

/// One wheel texel at (x, y), measured in wheel diameters from the centre.
host::Color WheelTexel(float x, float y) {
    // The bands below are chosen by this radius, from hub to tyre, so their limits must continue
    // to meet when one of them moves.
    const float r = std::sqrt(x * x + y * y);
    if (r > 0.495f)
        return {0, 0, 0, 0};
    const float theta = std::atan2(y, x);
    // Coverage is full up to 0.475 and falls to zero at 0.495, which smooths the outline. At r =
    // 0.485 it is 0.5.
    const float c = r <= 0.475f ? 1.0f : Clamp01((0.495f - r) / 0.02f);

    Rgb colour;
    float f = 1.0f;
    if (r < 0.13f) {
        // The hub covers the bands and the highlight.
        if (r > 0.105f) {
            colour = {0.28f, 0.33f, 0.42f};
        } else if (r > 0.065f) {
            colour = {0.015f, 0.025f, 0.05f};
        } else {
            // Places a small glint with a radius of about 0.013 diameters off the hub's centre,
            // towards negative x and positive y, the same side as the highlight on the rim.
            const float gx = x + 0.02f;
            const float gy = y - 0.022f;
            if (gx * gx + gy * gy < 0.00018f) {
                colour = {0.92f, 0.97f, 1.0f};
            } else {
                // Shades the cap along a slant. The exact centre gives u = 0.5 and the colour
                // (0.0975, 0.44, 0.74).
                const float u = Clamp01(3.0f * y + 0.5f - 1.4f * x);
                colour = {0.015f + 0.165f * u, 0.2f + 0.48f * u, 0.48f + 0.52f * u};
            }
        }
        return {colour.r, colour.g, colour.b, c * f};
    }

    if (r > 0.445f) {
        colour = {0.008f, 0.012f, 0.024f};
        // Alpha is c times f, so a tyre texel with coverage 0.5 ends at 0.25.
        f = c; // the tyre's outer edge fades twice
    } else if (r > 0.405f) {
        const float t = Clamp01((0.445f - r) / 0.04f);
        colour = {0.035f + 0.115f * t, 0.045f + 0.125f * t, 0.075f + 0.155f * t};
    } else {
        const float h = Clamp01(0.55f * y + 0.55f - 0.18f * x);
        colour = {0.035f + 0.095f * h, 0.045f + 0.105f * h, 0.075f + 0.145f * h};
        // The sine of five times the angle is zero every 36 degrees, which gives ten thin dark
        // lines, each about 0.6 degrees to either side.
        if (r > 0.13f && r < 0.36f && std::fabs(std::sin(5.0f * theta)) < 0.055f) {
            colour = Lerp(colour, Rgb{0.018f, 0.026f, 0.048f}, 0.48f);
            f = Lerp(f, 1.0f, 0.48f);
        }
    }

    if (r > 0.325f && r < 0.39f) {
        // Turns the angle into degrees away from 135 and wraps it into 0 to 360; delta is then the
        // shorter way round. For theta = -170 degrees, a is 305 and delta is 55, so no highlight
        // falls there.
        float a = -theta * (180.0f / std::numbers::pi_v<float>)+135.0f;
        a -= 360.0f * std::floor(a / 360.0f);
        const float delta = a <= 180.0f ? std::fabs(a) : std::fabs(a - 360.0f);
        if (delta < 24.0f) {
            // The highlight is strongest at 0.86 in the middle, 0.43 at 12 degrees and gone at 24.
            // It is blended after the dark lines and so lightens them too.
            const float k = Clamp01((1.0f - delta / 24.0f) * 0.86f);
            colour = Lerp(colour, Rgb{0.88f, 0.91f, 0.96f}, k);
            f = Lerp(f, 1.0f, k);
        }
    }
    return {colour.r, colour.g, colour.b, c * f};
}

} // namespace

const std::shared_ptr<host::Sprite>& SciFiVisuals::PolishedWheelSprite() {
    if (!_polishedWheelSprite)
        _polishedWheelSprite = CreatePolishedWheelSprite();
    return _polishedWheelSprite;
}

const std::shared_ptr<host::Sprite>& SciFiVisuals::PolishedBeamSprite() {
    if (!_polishedBeamSprite)
        _polishedBeamSprite = CreatePolishedBeamSprite();
    return _polishedBeamSprite;
}

std::shared_ptr<host::Sprite> SciFiVisuals::CreatePolishedWheelSprite() {
    constexpr int Size = 256;
    auto texture = std::make_shared<host::Texture2D>(Size, Size, "PolishedWheel");
    texture->SetFilter(host::FilterMode::Bilinear);
    for (int i = 0; i < Size; ++i) {
        // Subtracting 127.5 puts the origin between the two middle texels, so the wheel is
        // symmetric. Coordinates run from about -0.498 to 0.498.
        const float y = (static_cast<float>(i) - 127.5f) / 256.0f;
        for (int j = 0; j < Size; ++j) {
            const float x = (static_cast<float>(j) - 127.5f) / 256.0f;
            Write(*texture, j, i, WheelTexel(x, y));
        }
    }
    // Runs once all texels are written, and before the texture pointer is moved into the sprite.
    texture->Apply();
    return host::Sprite::FromTexture(std::move(texture), 256.0f, "PolishedWheel");
}

std::shared_ptr<host::Sprite> SciFiVisuals::CreatePolishedBeamSprite() {
    constexpr int Columns = 256;
    constexpr int Rows = 64;
    constexpr host::Color Outline{0.006f, 0.012f, 0.026f, 1.0f};
    auto texture = std::make_shared<host::Texture2D>(Columns, Rows, "PolishedBeam");
    texture->SetFilter(host::FilterMode::Bilinear);
    for (int i = 0; i < Rows; ++i) {
        const float v = (static_cast<float>(i) + 0.5f) / 64.0f;
        const float vc = Clamp01(v);
        // A smoothstep from 0 to 1 across the rows, so the shading changes slowly at both long
        // edges and fastest in the middle.
        const float s = 3.0f * vc * vc - 2.0f * vc * vc * vc;
        const float dy = static_cast<float>(i) + 0.5f - 32.0f;
        const host::Color base{0.018f + 0.202f * s, 0.026f + 0.234f * s, 0.05f + 0.28f * s, 1.0f};
        const host::Color highlight{Lerp(base.r, 0.72f, 0.72f), Lerp(base.g, 0.77f, 0.72f),
                                    Lerp(base.b, 0.84f, 0.72f), 1.0f};
        const bool inStripe = v > 0.68f && v < 0.79f;
        for (int j = 0; j < Columns; ++j) {
            const float u = static_cast<float>(j) + 0.5f;
            // Distance past the ends of the capsule's middle line, which runs from 30.8 to 225.2;
            // zero between them. Combined with dy it gives round ends. At u = 20.8 and dy = 0,
            // both l and d are 10.
            const float l = u < 30.8f ? 30.8f - u : (u > 225.2f ? u - 225.2f : 0.0f);
            const float d = std::sqrt(dy * dy + l * l);
            if (d > 28.8f) {
                Write(*texture, j, i, {0, 0, 0, 0});
                continue;
            }
            const float across = u / 256.0f;
            host::Color colour = inStripe && across > 0.07f && across < 0.93f ? highlight : base;
            // The outline replaces the body colour in the outer 4.5 texels, so this test has to
            // follow the choice of stripe or base.
            if (d > 24.3f)
                colour = Outline;
            // Alpha drops over the last texel before the edge: d = 28.3 gives 0.5.
            colour.a = Clamp01(28.8f - d) * colour.a;
            Write(*texture, j, i, colour);
        }
    }
    texture->Apply();
    // At 64 texels per unit the sprite measures 4 x 1 units, and the beam look divides the length
    // by four to match. Change both together.
    return host::Sprite::FromTexture(std::move(texture), 64.0f, "PolishedBeam");
}

} // namespace game
