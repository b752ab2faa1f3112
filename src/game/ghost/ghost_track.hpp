// One body's last two poses in a stored ghost's lattice steps, and the pose they predict for the next
// sample: steady motion and steady spin are stored as next to nothing. The packer and the reader share it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace game {

/// Before any sample it predicts 0, after one that sample, after more the line through the last two. The
/// first sample is kept as both of the last two, so that one sum predicts every case.
struct GhostTrack {
    std::array<std::int64_t, 3> last{};
    std::array<std::int64_t, 3> before{};
    bool seen = false;

    std::int64_t Predict(std::size_t i) const { return 2 * last[i] - before[i]; }
    void Push(const std::array<std::int64_t, 3>& value) {
        before = seen ? last : value;
        last = value;
        seen = true;
    }
};

} // namespace game
