// `vantorel check --level N`: a design checked against the budget and part caps a level is built under.
#include "app/check_command.hpp"
#include "fixtures/blueprint_fixtures.hpp"
#include "game/domain/blueprint_json.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <unistd.h>

namespace app {
namespace {

class CheckLevelTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("vantorel-check-level-" + std::to_string(getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
        maximal = (folder / "max.json").string();
        std::ofstream(maximal, std::ios::binary) << game::BlueprintJson::Write(fixtures::MaximalDesign());
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    int Run(std::vector<std::string> args) {
        out.str({});
        err.str({});
        return RunCheckCommand(args, out, err);
    }

    std::filesystem::path folder;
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
