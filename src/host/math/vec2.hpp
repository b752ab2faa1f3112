// Plain 2D and 3D vectors of 32-bit floats, the host's world and screen coordinates.
#pragma once

#include <cmath>

namespace host {

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float xValue, float yValue) : x(xValue), y(yValue) {}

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

inline float Distance(Vec2 a, Vec2 b) {
    return (a - b).Length();
}

constexpr Vec2 operator*(float s, Vec2 v) {
    return {v.x * s, v.y * s};
}

struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vec3() = default;
    constexpr Vec3(float xValue, float yValue, float zValue = 0.0f) : x(xValue), y(yValue), z(zValue) {}
    constexpr Vec3(Vec2 v, float zValue = 0.0f) : x(v.x), y(v.y), z(zValue) {}
    constexpr Vec2 XY() const { return {x, y}; }
    constexpr bool operator==(const Vec3&) const = default;
};

} // namespace host
