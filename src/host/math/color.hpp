// A colour as four floats in 0..1.
#pragma once

#include <cstdint>

namespace host {

struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr bool operator==(const Color&) const = default;
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
};

/// Converts one channel to 8 bits, rounding to nearest and clamping.
constexpr std::uint8_t ToByte(float channel) {
    float c = channel < 0.0f ? 0.0f : (channel > 1.0f ? 1.0f : channel);
    return static_cast<std::uint8_t>(c * 255.0f + 0.5f);
}

} // namespace host
