// The game asked to stop from outside (SIGTERM from the system, SIGINT from a terminal) ends its loop,
// saves and exits with status 0 instead of dying with the player's changes in memory; a change made while
// another program held the store reaches it once the store is free.
#include "host/prefs/preference_store.hpp"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

pid_t StartGame(const std::filesystem::path& data, const std::string& script = {}) {
    const pid_t game = fork();
    if (game == 0) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::freopen("/dev/null", "w", stderr);
        if (script.empty())
            execl(VANTOREL_BINARY, VANTOREL_BINARY, "--headless", "--data-dir", data.c_str(), nullptr);
        else
            execl(VANTOREL_BINARY, VANTOREL_BINARY, "--headless", "--script", script.c_str(), "--data-dir",
                  data.c_str(), nullptr);
        _exit(127);
    }
    return game;
}

// The exit code, 128 + the signal that ended it, or -2 when it is still running after five seconds.
int WaitForExit(pid_t game) {
    int status = 0;
    for (int waited = 0; waited < 100; ++waited) {
        if (waitpid(game, &status, WNOHANG) == game)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    kill(game, SIGKILL);
    waitpid(game, &status, 0);
    return -2;
}

int RunUntilSignalled(int signal) {
    const auto data = std::filesystem::path(::testing::TempDir()) /
                      ("vantorel-stop-" + std::to_string(::getpid()) + "-" + std::to_string(signal));
    std::filesystem::create_directories(data);
    const pid_t game = StartGame(data);
    // Long enough for the first frames; a game that ignored the signal would run on for good.
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    kill(game, signal);
    const int code = WaitForExit(game);
    std::filesystem::remove_all(data);
    return code;
}

TEST(StopSignal, TermAndIntEndTheGameNormally) {
    EXPECT_EQ(RunUntilSignalled(SIGTERM), 0) << "-2: still running five seconds after the signal";
    EXPECT_EQ(RunUntilSignalled(SIGINT), 0) << "-2: still running five seconds after the signal";
}

// The player switches the sound off while another program holds the store locked; the program lets go and
// the system asks the game to stop: the switch is in the store, next to what was there.
TEST(StopSignal, AChangeMadeWhileTheStoreWasHeldIsSavedOnceItIsFree) {
    const auto data =
        std::filesystem::path(::testing::TempDir()) / ("vantorel-held-" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    const std::filesystem::path file = data / host::PreferenceStore::FileName;
    {
        host::PreferenceStore store = host::PreferenceStore::Open(file, [](std::string_view) {});
        store.SetInt("S2.EngineeringPoints", 40);
        ASSERT_TRUE(store.Save());
    }
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder,
                           "PRAGMA locking_mode = EXCLUSIVE; BEGIN IMMEDIATE; "
                           "INSERT OR REPLACE INTO preferences VALUES('held', 0, 1); COMMIT",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    const std::filesystem::path script = data / "sound-off.txt";
    std::ofstream(script) << "press 设置\npress 开启\nexpect 关闭\nwait 1000000\n";
    const pid_t game = StartGame(data, script.string());
    std::this_thread::sleep_for(std::chrono::seconds(3));
    sqlite3_close(holder);
    kill(game, SIGTERM);
    EXPECT_EQ(WaitForExit(game), 0);
    host::PreferenceStore store = host::PreferenceStore::Open(file, [](std::string_view) {});
    EXPECT_EQ(store.GetInt("S2.Sound"), 0) << "the change made while the store was held";
    EXPECT_EQ(store.GetInt("S2.EngineeringPoints"), 40);
    EXPECT_EQ(store.GetInt("held"), 1) << "the other program's save stays";
    std::filesystem::remove_all(data);
}

} // namespace
