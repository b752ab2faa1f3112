// The built-in level table: every text and number, lookups outside the table, and shared records.
#include "game/flow/s2_level_catalog.hpp"
#include "game/level/built_in_courses.hpp"
#include "game/level/s0_scenario_factory.hpp"

#include <gtest/gtest.h>
#include <vector>

namespace game {
namespace {

// Checks the built-in level catalog against a second, hand-written copy of its texts and numbers.
// Both copies are in level order, row k standing for level k + 1, and one test walks them side by
// side with the catalog. The other tests cover what a table cannot show: exact separator bytes,
// float rounding, lookups outside the range, records shared by address, and how levels relate to
// courses.
struct LevelTexts {
    const char* title;
    const char* subtitle;
    const char* objective;
    const char* tip;
};

// The texts are the game's own; they are spelled out here once more so a stray edit shows up.
const LevelTexts ExpectedTexts[10] = {
    {"点火试跑", "短跳台 · 速度建立", "通过短跳台并让车辆在落地后继续加速。",
     "先让结构简单、重心低，再观察短跳台上的车身姿态。"},
    {"低坡热身", "助跑 · 15°缓坡 · 回弹台", "保持车轮接地、不翻转，并从坡顶回弹台稳定冲线。",
     "轮距建议 2.0–2.6m；发动机放在两轮之间并尽量靠低。"},
    {"短坑跨越", "助跑 · 2m短坑 · 落地波形", "调整轴距跨过坑口，并在落地波形后保持稳定。",
     "轴距要覆盖坑宽，但不要为了跨坑把车架拉得过长；重心保持在两轮之间。"},
    {"高台接力", "错层 · 连续台阶 · 动力取舍", "连续通过高低台阶，并在最后一段落地后冲过终点。",
     "最多可装 2 个发动机：双动力更容易登台，但重量和成本会压缩三星空间。"},
    {"限重通道", "限重 · 预算取舍", "在重量限制内完成运输。", "减少冗余梁比削弱动力更有效。"},
    {"双坡平衡", "复合坡 · 稳定性", "连续上下坡且不发生翻转。", "让重心落在前后轮之间。"},
    {"狭窄桥面", "窄桥 · 精准装配", "通过狭窄落点并控制车体摆动。", "对称结构更容易保持方向。"},
    {"动力取舍", "阻力 · 动力管理", "在有限预算内提供足够动力。", "增加动力前先检查无效重量。"},
    {"复合障碍", "坡与坑 · 综合设计", "用同一辆车通过多种障碍。", "没有单一零件能解决所有问题。"},
    {"终局运输", "长程 · 最终验证", "完成长距离综合运输任务。", "稳定、效率和成本需要同时平衡。"},
};

// Rows are filled by position, so the order of the fields is part of the table: swapping two
// floats here would still compile and shift their meaning in every row.
struct LevelNumbers {
    S0Scenario scenario;
    bool available;
    // The goal position and time limit are 0 for the levels that are not available.
    float budget, targetTime, threeStarCost, goalX, timeLimit;
    int minWheels, maxWheels, maxEngines;
    std::vector<float> checkpoints;
};

const std::vector<LevelNumbers>& ExpectedNumbers() {
    using S = S0Scenario;
    // Built on the first call and kept, so the returned reference stays valid for the whole run.
    static const std::vector<LevelNumbers> rows = {
        {S::Flat, true, 90, 18, 70, 24, 24, 2, 6, 1, {6, 16, 22}},
        {S::Slope, true, 86, 24, 72, 34, 32, 2, 6, 1, {7.15f, 14, 24, 31}},
        {S::Pit, true, 92, 30, 76, 43, 38, 2, 6, 1, {8, 13, 27, 40}},
        {S::Flat, true, 88, 34, 68, 46, 44, 2, 6, 2, {6, 13, 21, 31, 41}},
        // The cost star of the levels still in development is 78 % of the budget in single precision, so
        // levels 5, 9 and 10 sit one float below the decimal products 56.16, 81.9 and 85.8.
        {S::Flat, false, 72, 16, 56.159996f, 0, 0, 2, 6, 4, {}},
        {S::Slope, false, 94, 18, 73.32f, 0, 0, 2, 6, 4, {}},
        {S::Flat, false, 84, 18, 65.52f, 0, 0, 2, 6, 4, {}},
        {S::Slope, false, 96, 17, 74.88f, 0, 0, 2, 6, 4, {}},
        {S::Pit, false, 105, 22, 81.899994f, 0, 0, 2, 6, 4, {}},
        {S::Pit, false, 110, 25, 85.799995f, 0, 0, 2, 6, 4, {}},
    };
    return rows;
}

TEST(S2LevelCatalog, EveryLevelMatchesTheTable) {
    // These two stop the test on a mismatch, because the loop indexes ten entries and would run
    // past the end of a shorter catalog.
    ASSERT_EQ(S2LevelCatalog::Count(), 10);
    ASSERT_EQ(S2LevelCatalog::All().size(), 10u);
    for (int k = 0; k < 10; ++k) {
        SCOPED_TRACE("level " + std::to_string(k + 1));
        const S2LevelDefinition& level = S2LevelCatalog::All()[k];
        const LevelTexts& texts = ExpectedTexts[k];
        const LevelNumbers& numbers = ExpectedNumbers()[k];
        EXPECT_EQ(level.id, k + 1);
        EXPECT_EQ(level.title, texts.title);
        EXPECT_EQ(level.subtitle, texts.subtitle);
        EXPECT_EQ(level.objective, texts.objective);
        EXPECT_EQ(level.tip, texts.tip);
        EXPECT_EQ(level.scenario, numbers.scenario);
        EXPECT_EQ(level.available, numbers.available);
        // Exact comparisons: these are the very floats the game grades against.
        EXPECT_EQ(level.budget, numbers.budget);
        EXPECT_EQ(level.targetTime, numbers.targetTime);
        EXPECT_EQ(level.threeStarCost, numbers.threeStarCost);
        EXPECT_EQ(level.goalX, numbers.goalX);
        EXPECT_EQ(level.timeLimit, numbers.timeLimit);
        EXPECT_EQ(level.minWheels, numbers.minWheels);
        EXPECT_EQ(level.maxWheels, numbers.maxWheels);
        EXPECT_EQ(level.maxEngines, numbers.maxEngines);
        // Compares length and order as well as values; the levels still in development must have
        // an empty list.
        EXPECT_EQ(level.checkpointXs, numbers.checkpoints);
    }
}

TEST(S2LevelCatalog, CostStarOfUnfinishedLevelsIsTheSinglePrecisionProduct) {
    for (int id = 5; id <= 10; ++id) {
        const S2LevelDefinition& level = S2LevelCatalog::Get(id);
        // The f suffix matters. With a plain 0.78 the right side would be a double, and level 5's
        // stored float 56.159996 would not equal 56.16.
        EXPECT_EQ(level.threeStarCost, level.budget * 0.78f) << "level " << id;
    }
    // Not the decimals 56.16, 81.9 and 85.8, whose nearest floats are one step above.
    EXPECT_NE(S2LevelCatalog::Get(5).threeStarCost, 56.16f);
    EXPECT_NE(S2LevelCatalog::Get(9).threeStarCost, 81.9f);
    EXPECT_NE(S2LevelCatalog::Get(10).threeStarCost, 85.8f);
}

TEST(S2LevelCatalog, SeparatorsAreTheExactCharacters) {
    // A space, U+00B7 and a space; a degree sign after 15; an en dash in the wheel-track range.
    EXPECT_NE(S2LevelCatalog::Get(1).subtitle.find(" \xC2\xB7 "), std::string::npos);
    EXPECT_NE(S2LevelCatalog::Get(2).subtitle.find("15\xC2\xB0"), std::string::npos);
    // The literal is split because a hex escape takes in every hex digit that follows: written in
    // one piece, \x93 would swallow the 2 of "2.6".
    EXPECT_NE(S2LevelCatalog::Get(2).tip.find("2.0\xE2\x80\x93"
                                              "2.6"),
              std::string::npos);
}

TEST(S2LevelCatalog, LookupOutsideTheTableGivesLevelOneAndRecordsAreShared) {
    const S2LevelDefinition* first = &S2LevelCatalog::All()[0];
    // Covers both sides of the range, with 0 and 11 right next to it. Comparing addresses shows
    // that the first record itself comes back, not an equal copy.
    for (int id : {0, -3, 11, 1000})
        EXPECT_EQ(&S2LevelCatalog::Get(id), first) << id;
    EXPECT_EQ(&S2LevelCatalog::Get(1), first);
    // Ids start at 1 and indices at 0, so id 10 is the entry at index 9.
    EXPECT_EQ(&S2LevelCatalog::Get(10), &S2LevelCatalog::All()[9]);
    EXPECT_EQ(S2LevelCatalog::Get(10).id, 10);
}

TEST(S2LevelCatalog, LevelTwosFirstCheckpointIsAtTheSlopeFoot) {
    // Ties the catalog's 7.15 to the course geometry: if the slope's foot moves, this fails until
    // the checkpoint moves with it.
    EXPECT_EQ(S2LevelCatalog::Get(2).checkpointXs.front(), S0ScenarioFactory::SlopeFootX);
}

TEST(S2LevelCatalog, PlayableLevelsDriveOnTheirOwnCourseTheOthersOnThePlainOne) {
    for (const S2LevelDefinition& level : S2LevelCatalog::All()) {
        SCOPED_TRACE("level " + std::to_string(level.id));
        EXPECT_EQ(level.course, BuiltInCourses::For(level.scenario, level.id));
        // Tests both directions at once: an available level fails if it is on the plain course,
        // and an unavailable one fails if it is not.
        EXPECT_EQ(level.course == BuiltInCourses::Plain(level.scenario), !level.available);
    }
}

} // namespace
} // namespace game
