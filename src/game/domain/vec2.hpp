// The game's 2D vector: world metres (x right, y up) or pixels, always two 32-bit floats.
#pragma once

#include "host/math/vec2.hpp"

#include <cmath>

namespace game {

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float xValue, float yValue) : x(xValue), y(yValue) {}
    /// The host's vector is the same two floats; the two convert freely at the scene's edge.
    constexpr Vec2(host::Vec2 v) : x(v.x), y(v.y) {}
    constexpr operator host::Vec2() const { return {x, y}; }

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr Vec2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    /// Exact comparison of both components (so 0 equals -0 and NaN equals nothing).
    constexpr bool operator==(const Vec2&) const = default;

    constexpr float Dot(Vec2 o) const { return x * o.x + y * o.y; }
    /// The z component of the 3D cross product: x·o.y − y·o.x.
    constexpr float Cross(Vec2 o) const { return x * o.y - y * o.x; }
    constexpr float LengthSquared() const { return x * x + y * y; }
    float Length() const { return std::sqrt(x * x + y * y); }

    /// The serializable fields, in stored order ("x" before "y").
    template <class Fields, class Self> static void DeclareFields(Fields& fields, Self& self) {
        fields.Field("x", self.x);
        fields.Field("y", self.y);
    }
};

constexpr Vec2 operator*(float s, Vec2 v) {
    return {v.x * s, v.y * s};
}

inline float Distance(Vec2 a, Vec2 b) {
    return (a - b).Length();
}

} // namespace game
