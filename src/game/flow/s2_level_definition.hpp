// One level of the game: its texts, its course, its cost and time targets, its finish line, time limit,
// checkpoints and part caps; the course also carries the level's own judged zones and their texts.
#pragma once

#include "game/level/level_course.hpp"
#include "game/level/s0_scenario.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace game {

/// A row of the built-in level table. Costs are budget units, times seconds, positions metres.
struct S2LevelDefinition {
    std::int32_t id = 0; ///< 1-based, equal to the level's position in the table
    std::string title;
    std::string subtitle;       ///< the course's features, for the level list
    std::string objective;      ///< the task, for the details page
    std::string tip;            ///< a building hint, for the details page
    float budget = 0.0f;        ///< cost limit of a design in the editor
    float targetTime = 0.0f;    ///< a finish within it earns the time star
    float threeStarCost = 0.0f; ///< a design costing at most this earns the cost star
    S0Scenario scenario = S0Scenario::Flat;
    bool available = false;          ///< false: listed as coming later, cannot be entered
    float goalX = 0.0f;              ///< finish line x; 0 or less: the scenario's default finish
    float timeLimit = 0.0f;          ///< 0 or less: the test run's default limit
    std::vector<float> checkpointXs; ///< ascending
    std::int32_t minWheels = 2;      ///< shown on the details page only; nothing enforces it
    std::int32_t maxWheels = 6;      ///< the editor takes the smaller of this and its own rule
    std::int32_t maxEngines = 4;     ///< same rule as maxWheels
    /// What the editor builds and the test run judges: pieces, pit, markers, fall, wheel and stall zones,
    /// the out-of-time text and checkpoint names. A level without a course of its own has the plain
    /// course of its scenario.
    LevelCourse course;

    bool operator==(const S2LevelDefinition&) const = default;
};

} // namespace game
