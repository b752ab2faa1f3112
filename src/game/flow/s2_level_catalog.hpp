// The game's fixed table of ten levels, built into the game and never changed while it runs.
#pragma once

#include "game/flow/s2_level_definition.hpp"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace game {

class S2LevelCatalog {
public:
    using Table = std::array<S2LevelDefinition, 10>;

    /// The number of levels (10).
    static std::int32_t Count();

    /// The level at position `id` − 1; any id outside 1..Count is level 1, so bad stored ids still play.
    /// The record lives for the whole process.
    static const S2LevelDefinition& Get(std::int32_t id);

    /// The table itself, in level order; built on first use and shared by every caller.
    static const Table& All();

private:
    static const Table& Levels();

    static S2LevelDefinition Level(std::int32_t id, std::string title, std::string subtitle,
                                   std::string objective, std::string tip, float budget, float targetTime,
                                   S0Scenario scenario, bool available, std::int32_t minWheels,
                                   std::int32_t maxWheels, std::int32_t maxEngines, float threeStarCost,
                                   float goalX, float timeLimit, std::vector<float> checkpoints);
    static S2LevelDefinition Level(std::int32_t id, std::string title, std::string subtitle,
                                   std::string objective, std::string tip, float budget, float targetTime,
                                   S0Scenario scenario, bool available, std::int32_t minWheels,
                                   std::int32_t maxWheels, std::int32_t maxEngines, float threeStarCost);
    /// A level still in development: default part caps, the cost star at 78 % of the budget.
    static S2LevelDefinition Level(std::int32_t id, std::string title, std::string subtitle,
                                   std::string objective, std::string tip, float budget, float targetTime,
                                   S0Scenario scenario, bool available);
};

} // namespace game
