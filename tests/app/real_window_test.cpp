// The real binary in a real window on a virtual X display, driven by real mouse events from xdotool:
// a click on the front end's main button enters the editor, and a mouse drag on the canvas draws a beam
// that the store then holds. Skipped, saying why, when the display or xdotool is not there.
#include "fixtures/temp_folder.hpp"
#include "fixtures/virtual_display.hpp"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using namespace std::chrono_literals;

/// The standard output of a command, trimmed; empty when it failed.
std::string Capture(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
            out += buffer;
        if (pclose(pipe) != 0)
            out.clear();
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == ' '))
        out.pop_back();
    return out;
}

bool Shell(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

std::string StoredDesign(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    std::string value;
    if (sqlite3_open_v2(file.string().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, 500);
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM preferences WHERE key = 'S2.Level.1.Blueprint'", -1,
                               &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_text(statement, 0) != nullptr)
            value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return value;
}

TEST(RealWindow, AClickEntersTheEditorAndAMouseDragDrawsAStoredBeam) {
    if (!Shell("command -v xdotool"))
        GTEST_SKIP() << "xdotool is not installed (scripts/deps.sh installs it)";
    test::VirtualDisplay display;
    if (!display.Started())
        GTEST_SKIP() << "no virtual display: " << display.Reason();
    test::ScopedEnvironment onDisplay("DISPLAY", display.Name().c_str());
    test::ScopedEnvironment noWayland("WAYLAND_DISPLAY", nullptr);
    test::ScopedEnvironment x11("SDL_VIDEODRIVER", "x11");

    const std::filesystem::path dir = fixtures::MakeTempFolder("window");
    ASSERT_FALSE(dir.empty());
    std::string dataDir = (dir / "data").string();
    std::vector<std::string> args = {VANTOREL_BINARY, "--window", "1280x720", "--data-dir", dataDir};
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t game = 0;
    ASSERT_EQ(posix_spawn(&game, argv[0], nullptr, nullptr, argv.data(), environ), 0);

    // The window, found by its title; the game draws its first front-end frame right after it maps.
    std::string window;
    for (int i = 0; i < 100 && window.empty(); ++i) {
        window = Capture("xdotool search --onlyvisible --name '^Vantorel$' 2>/dev/null | head -n 1");
        if (window.empty())
            std::this_thread::sleep_for(100ms);
    }
    std::string design;
    if (!window.empty()) {
        std::this_thread::sleep_for(1500ms);
        const std::string move = "xdotool mousemove --window " + window + " ";
        // The main button of a fresh game, "开始第一次装配   ▶", at (54, 432) and 380 × 74 on a 720-high
        // screen.
        EXPECT_TRUE(Shell(move + "244 469 click 1"));
        std::this_thread::sleep_for(1500ms);
        // A stroke across the empty canvas, in small steps as a hand moves the mouse.
        EXPECT_TRUE(Shell(move + "400 400 mousedown 1"));
        for (int x = 440; x <= 800; x += 40) {
            Shell(move + std::to_string(x) + " 400");
            std::this_thread::sleep_for(40ms);
        }
        EXPECT_TRUE(Shell("xdotool mouseup 1"));
        const auto deadline = std::chrono::steady_clock::now() + 15s;
        while (design.find("\"beams\":[{") == std::string::npos &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(100ms);
            design = StoredDesign(dir / "data" / "preferences.db");
        }
    }
    kill(game, SIGTERM);
    int status = 0;
    waitpid(game, &status, 0);
    std::error_code error;
    std::filesystem::remove_all(dir, error);

    ASSERT_FALSE(window.empty()) << "the game's window never showed on " << display.Name();
    EXPECT_NE(design.find("\"beams\":[{\"id\":"), std::string::npos) << "stored design: " << design;
}

} // namespace
