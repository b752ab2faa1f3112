// `vantorel check --level N`: a design checked against the budget and part caps a level is built under.
#include "app/check_command.hpp"
#include "fixtures/blueprint_fixtures.hpp"
#include "fixtures/test_case_folder.hpp"
#include "game/domain/blueprint_json.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <unistd.h>

namespace app {
namespace {

class CheckLevelTest : public fixtures::TestCaseFolder {
protected:
    CheckLevelTest() : fixtures::TestCaseFolder("check-level") {}

    void SetUp() override {
        TestCaseFolder::SetUp();
        maximal = Write("max.json", game::BlueprintJson::Write(fixtures::MaximalDesign()));
    }

    int Run(std::vector<std::string> args) {
        out.str({});
        err.str({});
        return RunCheckCommand(args, out, err);
    }

    std::string maximal;
    std::ostringstream out;
    std::ostringstream err;
};

TEST_F(CheckLevelTest, ALevelNarrowsTheBudgetAndTheEngineCap) {
    // Four engines and cost 154.7: against the default rules only the budget of 90 is broken.
    ASSERT_EQ(Run({maximal}), 0) << err.str();
    EXPECT_EQ(out.str().find("发动机超过上限"), std::string::npos) << out.str();

    ASSERT_EQ(Run({maximal, "--level", "4"}), 0) << err.str();
    EXPECT_NE(out.str().find("message 发动机超过上限 2\n"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("message 超出预算 154.7/88\n"), std::string::npos) << out.str();

    ASSERT_EQ(Run({"--level", "2", "--json", maximal}), 0) << err.str();
    EXPECT_NE(out.str().find("\"发动机超过上限 1\""), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("\"超出预算 154.7/86\""), std::string::npos) << out.str();

    // Levels still in development keep the game's own caps of 6 wheels and 4 engines.
    ASSERT_EQ(Run({maximal, "--level", "10"}), 0) << err.str();
    EXPECT_EQ(out.str().find("发动机超过上限"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("message 超出预算 154.7/110\n"), std::string::npos) << out.str();
}

TEST_F(CheckLevelTest, ALevelOutsideTheTableIsABadArgument) {
    for (const char* word : {"0", "11", "-1", "x", "3.5", "4x", ""}) {
        SCOPED_TRACE(word);
        EXPECT_EQ(Run({maximal, "--level", word}), 2);
        EXPECT_NE(err.str().find("no level"), std::string::npos) << err.str();
        EXPECT_TRUE(out.str().empty());
    }
    EXPECT_EQ(Run({maximal, "--level"}), 2);
    EXPECT_NE(err.str().find("--level needs a level number"), std::string::npos) << err.str();
}

} // namespace
} // namespace app
