// The comfort rules played through the binary: focus loss pauses a running test and it stays paused,
// Escape is each screen's own back.
#include "fixtures/game_process.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace app {
namespace {

// Plays scripts through the game binary without a window and lets the script lines do the
// asserting. Play writes the script to a file, starts the game on the given scene with the test's
// folder as its data directory, and returns the exit status, so 0 means that each step was carried
// out and each expectation met. The game's output is captured in the same folder and is shown only
// when a play fails.
class ComfortScript : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::path(::testing::TempDir()) /
              ("vantorel-exe-comfort-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A folder left by an earlier process with the same id would bring its stored data into
        // this test.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    int Play(const std::string& scene, const std::string& script) {
        const auto file = dir / "play.txt";
        std::ofstream(file) << script;
        // The scene stays unquoted so that "S1_BuildEditor --level 1" splits into a scene name and
        // an option, while the paths are quoted because they may hold spaces.
        return fixtures::RunGame("--headless --scene " + scene + " --script \"" + file.string() +
                                     "\" --data-dir \"" + dir.string() + "\"",
                                 fixtures::OutputTo(dir / "out.txt"));
    }
    std::string Output() const { return fixtures::ReadText(dir / "out.txt"); }

    std::filesystem::path dir;
};

TEST_F(ComfortScript, FocusLossPausesARunningTestUntilThePlayerContinues) {
    // The second look after the wait shows that the pause does not lapse by itself. The last lines
    // lose focus while already paused and still find the continue button, so losing focus sets the
    // pause rather than toggling it.
    ASSERT_EQ(Play("S1_BuildEditor --level 1", "press 车架模块\n"
                                               "press 示例车\n"
                                               "press 发车测试  ▶\n"
                                               "wait 20\n"
                                               "focus-lost\n"
                                               "expect 测试已暂停\n"
                                               "wait 60\n"
                                               "expect 测试已暂停\n"
                                               "press 继续测试\n"
                                               "expect 测试继续\n"
                                               // Away again while paused: nothing changes.
                                               "press 暂停\n"
                                               "focus-lost\n"
                                               "expect 继续测试\n"),
              0)
        << Output();
}

TEST_F(ComfortScript, EscapeIsTheEditorsBack) {
    // The same key means two things in turn: during a run it goes back to the design, and with no
    // run going it leaves the editor.
    ASSERT_EQ(Play("S1_BuildEditor --level 1", "press 车架模块\n"
                                               "press 示例车\n"
                                               "press 发车测试  ▶\n"
                                               "wait 10\n"
                                               "key Escape\n"
                                               "expect 已恢复发车前蓝图，可继续调整\n"
                                               "key Escape\n"
                                               "wait 1\n"
                                               // Leaving the editor lands on the level list.
                                               "expect 测试档案\n"),
              0)
        << Output();
}

TEST_F(ComfortScript, EscapeClosesTheSettingsAndLeavesTheLevelPage) {
    // Each screen is known by one text: 选择测试 for the home page, 声音 for the settings, 测试档案 for the
    // level page. The absent lines matter, since they prove that Escape closed the screen rather
    // than doing nothing.
    ASSERT_EQ(Play("S2_Frontend", "key Escape\n" // the bare home page stays
                                  "expect 选择测试\n"
                                  "press 设置\n"
                                  "expect 声音\n"
                                  "key Escape\n"
                                  "absent 声音\n"
                                  "press 选择测试\n"
                                  "expect 测试档案\n"
                                  "key Escape\n"
                                  "absent 测试档案\n"
                                  "expect 选择测试\n"),
              0)
        << Output();
}

} // namespace
} // namespace app
