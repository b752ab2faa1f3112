// The stars a successful run earns, apart from where they are recorded.
#pragma once

#include <cstdint>

namespace game {

class RunGrade {
public:
    /// 1..3: one for finishing, one within `targetTime` seconds, one at a cost of at most `threeStarCost`.
    static constexpr std::int32_t Stars(float elapsed, float cost, float targetTime, float threeStarCost) {
        return 1 + (elapsed <= targetTime ? 1 : 0) + (cost <= threeStarCost ? 1 : 0);
    }
};

} // namespace game
