// Private to the physics folder: the Box2D include and the conversions between its types and ours.
#pragma once

#include "host/math/vec2.hpp"

#include <box2d/box2d.h>
#include <cstdint>

namespace host {

constexpr float RadiansToDegrees = 57.2957795f;
constexpr float DegreesToRadians = 0.0174532925f;

inline b2Vec2 ToB2(Vec2 v) {
    return {v.x, v.y};
}

inline Vec2 FromB2(const b2Vec2& v) {
    return {v.x, v.y};
}

/// Box2D filters have 16 category bits; layers 16..31 reuse the bits of 0..15. Every layer collides
/// with every layer, so this only matters to someone reading the filter; the touching query reads the
/// object's layer itself.
inline std::uint16_t CategoryBitsOf(int layer) {
    return static_cast<std::uint16_t>(1u << (static_cast<unsigned>(layer) % 16u));
}

template <class T> std::uintptr_t ToUserPointer(T* p) {
    return reinterpret_cast<std::uintptr_t>(p);
}

template <class T> T* FromUserPointer(std::uintptr_t p) {
    return reinterpret_cast<T*>(p);
}

} // namespace host
