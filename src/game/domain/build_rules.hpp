// The limits and snapping distances a design is built under. The member defaults are the values the game
// is built with; the editor narrows a private copy to the level it opens.
#pragma once

#include "game/domain/rect.hpp"

#include <cstdint>
#include <string_view>

namespace game {

struct BuildRules {
    static constexpr std::string_view AssetName = "S1BuildRules";
    static constexpr std::string_view MenuPath = "Vantorel/S1 Build Rules";

    /// The build area in world metres (x −3 … 4, y 0.25 … 4.75).
    Rect buildBounds{-3.0f, 0.25f, 7.0f, 4.5f};
    /// Cost limit of a design, budget units.
    float budget = 90.0f;
    /// How far a cost may pass a limit (the budget, a level's three-star cost) and still count as within it.
    static constexpr float BudgetTolerance = 0.001f;
    /// Shortest allowed beam, metres.
    float minimumBeamLength = 0.2f;
    /// Base snapping and picking distance, metres.
    float snapRadius = 0.28f;
    /// Least pointer travel in screen pixels between two recorded stroke points.
    float pointerSamplePixels = 12.0f;
    /// Stroke thinning tolerance, metres.
    float simplifyTolerance = 0.08f;
    std::int32_t maxNodes = 40;
    std::int32_t maxBeams = 60;
    std::int32_t maxWheels = 6;
    std::int32_t maxEngines = 4;
};

} // namespace game
