// `vantorel check` text output: a finding repeated once per node or beam is one line with its count,
// while the JSON output keeps every entry of the check's list.
#include "app/check_command.hpp"
#include "game/domain/blueprint_json.hpp"

#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace app {
namespace {

std::size_t Occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

TEST(CheckCommandRepeatTest, RepeatedFindingsPrintOnceWithTheirCount) {
    // Three nodes outside the area and two short beams, on three beams.
    game::EditableBlueprint design;
    design.nodes = {
        {1, {-4.0f, 1.0f}}, {2, {5.0f, 1.0f}}, {3, {5.1f, 1.0f}}, {5, {0.0f, 1.0f}}, {6, {0.1f, 1.0f}}};
    design.beams = {{7, 1, 2}, {8, 2, 3}, {9, 5, 6}};
    design.nextId = 10;
    std::string error;
    const std::optional<CheckReport> report = CheckDesignText(
        game::BlueprintJson::Write(design), game::BuildRules{}, game::S0PrototypeConfig{}, error);
    ASSERT_TRUE(report) << error;

    std::ostringstream text;
    PrintCheckReport(*report, false, text);
    EXPECT_EQ(Occurrences(text.str(), "message 车架超出建造区域"), 1u) << text.str();
    EXPECT_NE(text.str().find("message 车架超出建造区域 (x3)\n"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("message 存在过短车架梁 (x2)\n"), std::string::npos) << text.str();
    // A finding met once has no count, and the order of first appearance is kept.
    EXPECT_NE(text.str().find("message 至少安装两个轮胎（还差 2 个）\nmessage 至少安装一个发动机\n"
                              "message 车架超出建造区域 (x3)\nmessage 存在过短车架梁 (x2)\n"),
              std::string::npos)
        << text.str();

    std::ostringstream json;
    PrintCheckReport(*report, true, json);
    EXPECT_EQ(Occurrences(json.str(), "车架超出建造区域"), 3u) << json.str();
}

} // namespace
} // namespace app
