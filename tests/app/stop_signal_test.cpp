// The game asked to stop from outside (SIGTERM from the system, SIGINT from a terminal) ends its loop,
// saves and exits with status 0 instead of dying with the player's changes in memory.
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

int RunUntilSignalled(int signal) {
    const auto data = std::filesystem::path(::testing::TempDir()) /
                      ("vantorel-stop-" + std::to_string(::getpid()) + "-" + std::to_string(signal));
    std::filesystem::create_directories(data);
    const pid_t game = fork();
    if (game == 0) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::freopen("/dev/null", "w", stderr);
        execl(VANTOREL_BINARY, VANTOREL_BINARY, "--headless", "--data-dir", data.c_str(), nullptr);
        _exit(127);
    }
    // Long enough for the first frames; a game that ignored the signal would run on for good.
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    kill(game, signal);
    int status = 0;
    for (int waited = 0; waited < 100 && waitpid(game, &status, WNOHANG) == 0; ++waited)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (waitpid(game, &status, WNOHANG) == 0 && !WIFEXITED(status) && !WIFSIGNALED(status)) {
        kill(game, SIGKILL);
        waitpid(game, &status, 0);
        std::filesystem::remove_all(data);
        return -2;
    }
    std::filesystem::remove_all(data);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(StopSignal, TermAndIntEndTheGameNormally) {
    EXPECT_EQ(RunUntilSignalled(SIGTERM), 0) << "-2: still running five seconds after the signal";
    EXPECT_EQ(RunUntilSignalled(SIGINT), 0) << "-2: still running five seconds after the signal";
}

} // namespace
