// The two wheel sizes. Stored as a 32-bit integer; every reader treats 0 as small and any other value,
// even one no editor writes, as large.
#pragma once

#include <cstdint>

namespace game {

enum class WheelSize : std::int32_t {
    Small = 0,
    Large = 1,
};

constexpr bool IsSmall(WheelSize size) {
    return size == WheelSize::Small;
}

} // namespace game
