// One body's last two poses in a stored ghost's lattice steps, and the pose they predict for the next
// sample: steady motion and steady spin are stored as next to nothing. The packer and the reader share it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace game {

struct GhostTrack {
    std::array<std::int64_t, 3> last{};
    std::array<std::int64_t, 3> before{};
    int seen = 0;

    std::int64_t Predict(std::size_t i) const {
        return seen == 0 ? 0 : seen == 1 ? last[i] : 2 * last[i] - before[i];
    }
    void Push(const std::array<std::int64_t, 3>& value) {
        before = last;
        last = value;
        seen = seen < 2 ? seen + 1 : 2;
    }
};

} // namespace game
