// The game binary started for a window: without a display it says so in one line and exits 1; a video
// driver the player chose is used as chosen; --verbose names the driver and the renderer.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Outcome {
    int exitCode = -1;
    std::string errorText;
};

/// Starts the binary through `env` with the given environment changes, keeping what it writes to stderr.
Outcome RunGame(const std::string& environment, const std::string& arguments) {
    // The process id keeps the file apart from a run of the same test in another process.
    const auto log = std::filesystem::path(::testing::TempDir()) /
                     ("vantorel-window-" + std::to_string(::getpid()) + "-" +
                      ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt");
    // A folder of its own for the store, never the player's.
    const auto data = std::filesystem::path(log).replace_extension(".data");
    const std::string command = "env " + environment + " \"" + VANTOREL_BINARY + "\" " + arguments +
                                " --data-dir \"" + data.string() + "\" >/dev/null 2>\"" + log.string() + "\"";
    const int status = std::system(command.c_str());
    Outcome outcome;
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    outcome.errorText = text.str();
    std::filesystem::remove(log);
    std::filesystem::remove_all(data);
    return outcome;
}

const std::string NoDisplay = "-u SDL_VIDEODRIVER -u DISPLAY -u WAYLAND_DISPLAY";

TEST(WindowStart, WithoutADisplayOneLineSaysSoAndHowToRunHeadless) {
    const Outcome o = RunGame(NoDisplay, "--scene S0_Prototype --frames 3 --verbose");
    if (o.exitCode == 0 && o.errorText.find("no display found") == std::string::npos &&
        o.errorText.find("video driver offscreen") == std::string::npos)
        GTEST_SKIP() << "this machine has a display without DISPLAY or WAYLAND_DISPLAY: " << o.errorText;
    EXPECT_EQ(o.exitCode, 1) << o.errorText;
    const std::string expected =
        "vantorel: no display found (DISPLAY is not set, WAYLAND_DISPLAY is not set); "
        "to run without a display: vantorel --headless --frames N --screenshot out.png, "
        "or a play script: vantorel --headless --script FILE";
    EXPECT_NE(o.errorText.find(expected), std::string::npos) << o.errorText;
    // The line is the game's last word: no window ran unseen after it.
    EXPECT_EQ(o.errorText.find("video driver"), std::string::npos) << o.errorText;
}

TEST(WindowStart, ADisplayThatCannotBeOpenedIsNamed) {
    const Outcome o = RunGame(NoDisplay + " DISPLAY=:9999", "--scene S0_Prototype --frames 3");
    if (o.exitCode == 0)
        GTEST_SKIP() << "this machine opened a display anyway: " << o.errorText;
    EXPECT_EQ(o.exitCode, 1);
    EXPECT_NE(
        o.errorText.find("no display found (DISPLAY=:9999 cannot be opened, WAYLAND_DISPLAY is not set)"),
        std::string::npos)
        << o.errorText;
}

TEST(WindowStart, AVideoDriverThePlayerChoseIsUsedAndVerboseNamesIt) {
    const Outcome o =
        RunGame(NoDisplay + " SDL_VIDEODRIVER=dummy", "--scene S0_Prototype --frames 3 --verbose");
    EXPECT_EQ(o.exitCode, 0) << o.errorText;
    EXPECT_EQ(o.errorText.find("no display found"), std::string::npos) << o.errorText;
    EXPECT_NE(o.errorText.find("vantorel: video driver dummy, renderer software (not accelerated, no vsync)"),
              std::string::npos)
        << o.errorText;
}

TEST(WindowStart, HeadlessVerboseNamesTheSoftwareRenderer) {
    const Outcome o = RunGame(NoDisplay, "--headless --scene S0_Prototype --frames 2 --verbose");
    EXPECT_EQ(o.exitCode, 0) << o.errorText;
    EXPECT_NE(o.errorText.find("vantorel: video driver dummy, renderer software"), std::string::npos)
        << o.errorText;
}

} // namespace
