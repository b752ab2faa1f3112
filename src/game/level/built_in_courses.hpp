// The courses built into the game: the plain course of each scenario and the courses levels 1–4 drive
// on, with the failure texts of their own obstacles.
#pragma once

#include "game/level/level_course.hpp"
#include "game/level/s0_scenario.hpp"

#include <cstdint>
#include <string_view>

namespace game {

class BuiltInCourses {
public:
    static constexpr std::string_view StepLandingText =
        "台阶落点失败：车架离地高度或轮距不足，尝试提高车架或使用大轮";
    static constexpr std::string_view SlopeFootStallText =
        "坡脚卡住：底盘可能触碰坡脚，尝试提高车架或使用大轮";
    static constexpr std::string_view PitWheelText = "前轮掉入坑中：轴距不足，尝试拉长前后轮距并保持重心居中";
    static constexpr std::string_view PitStallText =
        "坑口卡住：车架最低点或轴距不合适，尝试拉长轮距或提高车架";
    static constexpr std::string_view SlopeTimeText =
        "动力不足：车辆保持稳定，但爬坡速度不足，尝试减轻结构或使用大轮";
    static constexpr std::string_view PitTimeText =
        "未在规定时间内跨过短坑：尝试减轻结构、调整轴距或使用大轮";

    /// The scenario's course with no level's pieces; a value outside the three scenarios has no pieces.
    static const LevelCourse& Plain(S0Scenario scenario);

    /// The course level `levelId` drives on when it is built on `scenario`: its own course when it has
    /// one there, else the plain course of the scenario (level 0 is the prototype scene's). The record
    /// lives for the whole process.
    static const LevelCourse& For(S0Scenario scenario, std::int32_t levelId);
};

} // namespace game
