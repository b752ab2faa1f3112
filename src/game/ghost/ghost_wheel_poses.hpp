// The wheel poses of one ghost sample, kept inline: a car has at most a handful of wheels, so a sample
// taken every twentieth of a second allocates nothing.
#pragma once

#include "game/ghost/ghost_pose.hpp"

#include <algorithm>
#include <array>
#include <cstddef>

namespace game {

/// Up to `Capacity` poses in design order, with the part of a vector's interface the ghost code uses.
/// A ghost is never made for a car with more wheels (its recorder and its stored form both refuse one),
/// so poses past the capacity are not kept rather than written past the end.
class GhostWheelPoses {
public:
    static constexpr std::size_t Capacity = 6;

    using value_type = GhostPose;
    using size_type = std::size_t;
    using iterator = GhostPose*;
    using const_iterator = const GhostPose*;

    constexpr GhostWheelPoses() = default;
    constexpr GhostWheelPoses(std::size_t count, const GhostPose& pose) { resize(count, pose); }

    constexpr std::size_t size() const { return _size; }
    constexpr bool empty() const { return _size == 0; }
    static constexpr std::size_t capacity() { return Capacity; }
    /// Room is always there; kept so code written for a vector reads the same.
    constexpr void reserve(std::size_t) {}

    constexpr GhostPose& operator[](std::size_t i) { return _poses[i]; }
    constexpr const GhostPose& operator[](std::size_t i) const { return _poses[i]; }
    constexpr iterator begin() { return _poses.data(); }
    constexpr iterator end() { return _poses.data() + _size; }
    constexpr const_iterator begin() const { return _poses.data(); }
    constexpr const_iterator end() const { return _poses.data() + _size; }

    constexpr void clear() { _size = 0; }
    constexpr void push_back(const GhostPose& pose) {
        if (_size < Capacity)
            _poses[_size++] = pose;
    }
    constexpr void resize(std::size_t count, const GhostPose& pose = {}) {
        count = std::min(count, Capacity);
        for (std::size_t i = _size; i < count; ++i)
            _poses[i] = pose;
        _size = count;
    }

    /// Equal when they hold the same poses; the room past the size plays no part.
    constexpr bool operator==(const GhostWheelPoses& other) const {
        return std::equal(begin(), end(), other.begin(), other.end());
    }

private:
    std::array<GhostPose, Capacity> _poses{};
    std::size_t _size = 0;
};

} // namespace game
