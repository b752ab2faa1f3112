// The level table. Levels 1–4 are playable and carry their own finish, time limit, checkpoints, part caps
// and course; levels 5–10 are listed as coming later and take the plain course of their scenario.
#include "game/flow/s2_level_catalog.hpp"

#include "game/level/built_in_courses.hpp"

#include <utility>

namespace game {

// Holds the fixed level table and hands out references into it. Levels builds the ten rows once,
// on the first call, and Count, Get and All read that same array. The Level overloads fill in a
// row: the shortest one supplies default caps and a derived cost target, then passes everything to
// the longest, which also attaches the course. Get works by position, so the rows must stand in id
// order without gaps.
std::int32_t S2LevelCatalog::Count() {
    return static_cast<std::int32_t>(Levels().size());
}

const S2LevelDefinition& S2LevelCatalog::Get(std::int32_t id) {
    const Table& levels = Levels();
    // Ids 0 and 11 both give the first row, and id 4 gives levels[3]. The check comes before the
    // subtraction and the cast, so a negative id never turns into a huge index.
    if (id < 1 || id > Count())
        return levels[0];
    return levels[static_cast<std::size_t>(id - 1)];
}

const S2LevelCatalog::Table& S2LevelCatalog::All() {
    return Levels();
}

// The function-local static is initialised once, even if several threads arrive together, and then
// stays at the same address, which is what keeps the references from Get valid. The array's size
// is fixed at ten: an eleventh row would not compile, while a missing one would leave a default
// row with id 0. In the longer rows the numbers after the engine cap are cost target, finish, time
// limit and checkpoints; level 1 has 70, 24, 24 and 6, 16, 22. Finish and limit are both plain
// floats, so swapping them would compile unnoticed.
const S2LevelCatalog::Table& S2LevelCatalog::Levels() {
    static const Table levels = {
        Level(1, "点火试跑", "短跳台 · 速度建立", "通过短跳台并让车辆在落地后继续加速。",
              "先让结构简单、重心低，再观察短跳台上的车身姿态。", 90.0f, 18.0f, S0Scenario::Flat, true, 2, 6,
              1, 70.0f, 24.0f, 24.0f, {6.0f, 16.0f, 22.0f}),
        Level(2, "低坡热身", "助跑 · 15°缓坡 · 回弹台", "保持车轮接地、不翻转，并从坡顶回弹台稳定冲线。",
              "轮距建议 2.0–2.6m；发动机放在两轮之间并尽量靠低。", 86.0f, 24.0f, S0Scenario::Slope, true, 2,
              6, 1, 72.0f, 34.0f, 32.0f, {7.15f, 14.0f, 24.0f, 31.0f}),
        Level(3, "短坑跨越", "助跑 · 2m短坑 · 落地波形", "调整轴距跨过坑口，并在落地波形后保持稳定。",
              "轴距要覆盖坑宽，但不要为了跨坑把车架拉得过长；重心保持在两轮之间。", 92.0f, 30.0f,
              S0Scenario::Pit, true, 2, 6, 1, 76.0f, 43.0f, 38.0f, {8.0f, 13.0f, 27.0f, 40.0f}),
        Level(4, "高台接力", "错层 · 连续台阶 · 动力取舍", "连续通过高低台阶，并在最后一段落地后冲过终点。",
              "最多可装 2 个发动机：双动力更容易登台，但重量和成本会压缩三星空间。", 88.0f, 34.0f,
              S0Scenario::Flat, true, 2, 6, 2, 68.0f, 46.0f, 44.0f, {6.0f, 13.0f, 21.0f, 31.0f, 41.0f}),
        Level(5, "限重通道", "限重 · 预算取舍", "在重量限制内完成运输。", "减少冗余梁比削弱动力更有效。",
              72.0f, 16.0f, S0Scenario::Flat, false),
        Level(6, "双坡平衡", "复合坡 · 稳定性", "连续上下坡且不发生翻转。", "让重心落在前后轮之间。", 94.0f,
              18.0f, S0Scenario::Slope, false),
        Level(7, "狭窄桥面", "窄桥 · 精准装配", "通过狭窄落点并控制车体摆动。", "对称结构更容易保持方向。",
              84.0f, 18.0f, S0Scenario::Flat, false),
        Level(8, "动力取舍", "阻力 · 动力管理", "在有限预算内提供足够动力。", "增加动力前先检查无效重量。",
              96.0f, 17.0f, S0Scenario::Slope, false),
        Level(9, "复合障碍", "坡与坑 · 综合设计", "用同一辆车通过多种障碍。", "没有单一零件能解决所有问题。",
              105.0f, 22.0f, S0Scenario::Pit, false),
        Level(10, "终局运输", "长程 · 最终验证", "完成长距离综合运输任务。", "稳定、效率和成本需要同时平衡。",
              110.0f, 25.0f, S0Scenario::Pit, false),
    };
    return levels;
}

// Texts and checkpoints arrive by value and are moved into the record, so building a row from
// literals copies no strings here. Fields are assigned by name, which keeps this independent of
// their order in the struct.
S2LevelDefinition S2LevelCatalog::Level(std::int32_t id, std::string title, std::string subtitle,
                                        std::string objective, std::string tip, float budget,
                                        float targetTime, S0Scenario scenario, bool available,
                                        std::int32_t minWheels, std::int32_t maxWheels,
                                        std::int32_t maxEngines, float threeStarCost, float goalX,
                                        float timeLimit, std::vector<float> checkpoints) {
    S2LevelDefinition level;
    level.id = id;
    level.title = std::move(title);
    level.subtitle = std::move(subtitle);
    level.objective = std::move(objective);
    level.tip = std::move(tip);
    level.budget = budget;
    level.targetTime = targetTime;
    level.threeStarCost = threeStarCost;
    level.scenario = scenario;
    level.available = available;
    level.goalX = goalX;
    level.timeLimit = timeLimit;
    // Taken over in the order given, without sorting, so a row has to list its checkpoints in
    // ascending order; the playable rows also keep them all short of the finish.
    level.checkpointXs = std::move(checkpoints);
    level.minWheels = minWheels;
    level.maxWheels = maxWheels;
    level.maxEngines = maxEngines;
    // The id goes in beside the scenario because levels can share one: 1 and 4 are both Flat yet
    // have their own courses.
    level.course = BuiltInCourses::For(scenario, id);
    return level;
}

S2LevelDefinition S2LevelCatalog::Level(std::int32_t id, std::string title, std::string subtitle,
                                        std::string objective, std::string tip, float budget,
                                        float targetTime, S0Scenario scenario, bool available,
                                        std::int32_t minWheels, std::int32_t maxWheels,
                                        std::int32_t maxEngines, float threeStarCost) {
    return Level(id, std::move(title), std::move(subtitle), std::move(objective), std::move(tip), budget,
                 targetTime, scenario, available, minWheels, maxWheels, maxEngines, threeStarCost, 0.0f, 0.0f,
                 {});
}

// Chosen by the number of arguments, for rows that end at the available flag. A budget of 105
// gives a cost target of about 81.9.
S2LevelDefinition S2LevelCatalog::Level(std::int32_t id, std::string title, std::string subtitle,
                                        std::string objective, std::string tip, float budget,
                                        float targetTime, S0Scenario scenario, bool available) {
    // The product is taken in single precision: 72 × 0.78 is 56.159996, not 56.16.
    const float threeStarCost = budget * 0.78f;
    // The 2, 6 and 4 are the wheel minimum, wheel maximum and engine maximum, equal to the
    // defaults in the struct. The two zeros leave finish and time limit to the scenario's and the
    // test run's defaults, and the empty braces mean no checkpoints.
    return Level(id, std::move(title), std::move(subtitle), std::move(objective), std::move(tip), budget,
                 targetTime, scenario, available, 2, 6, 4, threeStarCost, 0.0f, 0.0f, {});
}

} // namespace game
