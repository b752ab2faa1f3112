// The texts of the carry-over card, where a player opening a level with the previous level's design
// decides whether to keep it or start empty.
#pragma once

#include <cstdint>
#include <string_view>

namespace game {

class InheritanceChoice {
public:
    static constexpr std::string_view Title = "沿用上一关的设计？";
    static constexpr std::string_view KeepButton = "沿用上一关设计";
    static constexpr std::string_view ClearButton = "清空重新设计";
    static constexpr std::string_view ClearedText =
        "从空白蓝图开始：先画车架，再安装两个轮胎和至少一个发动机";

    /// What the card says about the carried design on this level.
    static constexpr std::string_view BodyText(std::int32_t levelId) {
        switch (levelId) {
        case 4:
            return "带入第三关的跨坑车，先观察它能否连续登台；可以增加第二个发动机换取爬台动力，但要控制重量"
                   "和成本。";
        case 3:
            return "带入第二关的坡道车，先观察轴距能否跨过短坑，再调整轮胎位置和车架最低点。";
        default:
            return "上一关专门练习轮距、离地高度和重心。你可以先带着上一关的车测试，再针对障碍调整。";
        }
    }

    /// The message line after the player kept the carried design.
    static constexpr std::string_view KeptText(std::int32_t levelId) {
        switch (levelId) {
        case 4:
            return "已带入第三关蓝图：现在决定单/双发动机，并调整低底盘和轮距";
        case 3:
            return "已带入第二关蓝图：现在调整轴距、坑口离地高度和重心";
        default:
            return "已带入上一关蓝图：现在调整轮距、离地高度和重心";
        }
    }
};

} // namespace game
