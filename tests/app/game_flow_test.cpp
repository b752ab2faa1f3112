// The whole game from a fresh data folder, as a new player meets it through the real binary: the front
// end's choice opens the editor, strokes drawn there are kept, the pages show what was earned after a
// restart, and a game killed in the middle of a level reopens it on its last accepted edit.
#include "fixtures/temp_folder.hpp"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <optional>
#include <spawn.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

namespace {

class GameFlow : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fixtures::MakeTempFolder("flow");
        ASSERT_FALSE(dir.empty());
        data = dir / "data";
    }
    void TearDown() override {
        std::error_code error;
        std::filesystem::remove_all(dir, error);
    }

    std::filesystem::path WriteScript(const std::string& text) {
        const auto file = dir / ("script-" + std::to_string(++scripts) + ".txt");
        std::ofstream(file) << text;
        return file;
    }
    /// Starts the game headless at 1280 × 720 on this test's data folder, playing `script`.
    pid_t Spawn(const std::string& script) {
        const std::string file = WriteScript(script).string();
        const std::string dataDir = data.string();
        const std::string log = (dir / "out.txt").string();
        std::vector<std::string> args = {VANTOREL_BINARY, "--headless", "--window", "1280x720",
                                         "--data-dir",    dataDir,      "--script", file};
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        pid_t pid = 0;
        const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        return failed == 0 ? pid : -1;
    }
    /// Plays `script` to its end; the exit status.
    int Play(const std::string& script) {
        const pid_t pid = Spawn(script);
        if (pid <= 0)
            return -1;
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Output() const {
        std::ifstream in(dir / "out.txt");
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    /// A value of the store as text, read without changing the file; none when absent.
    std::optional<std::string> Stored(const std::string& key) const {
        sqlite3* db = nullptr;
        std::optional<std::string> value;
        const std::string file = (data / "preferences.db").string();
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_busy_timeout(db, 500);
            sqlite3_stmt* statement = nullptr;
            if (sqlite3_prepare_v2(db, "SELECT value FROM preferences WHERE key = ?", -1, &statement,
                                   nullptr) == SQLITE_OK) {
                sqlite3_bind_text(statement, 1, key.c_str(), -1, SQLITE_TRANSIENT);
                if (sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_text(statement, 0) != nullptr)
                    value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            }
            sqlite3_finalize(statement);
        }
        sqlite3_close(db);
        return value;
    }
    /// Level 1's stored design; null when there is none yet.
    nlohmann::json Design() const {
        const std::optional<std::string> text = Stored("S2.Level.1.Blueprint");
        return text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    }
    static std::size_t Beams(const nlohmann::json& design) {
        return design.is_object() && design.contains("beams") ? design["beams"].size() : 0;
    }

    std::filesystem::path dir;
    std::filesystem::path data;
    int scripts = 0;
};

const std::string EnterFirstLevel = "expect 开始第一次装配\npress 开始第一次装配   ▶\nwait 3\n";

std::string Stroke(int y) {
    return "drag 400 " + std::to_string(y) + " 800 " + std::to_string(y) + " 10\nwait 2\n";
}

TEST_F(GameFlow, TheFrontEndOpensTheEditorAndWhatWasBuiltIsThereAfterARestart) {
    // "← 选关" keeps the design and comes back to the front end's level list, on the level left.
    ASSERT_EQ(
        Play(EnterFirstLevel + Stroke(400) + "press ← 选关\nwait 2\nexpect 测试档案\nexpect TEST  01\n"), 0)
        << Output();
    const nlohmann::json design = Design();
    ASSERT_EQ(Beams(design), 1u) << design.dump();
    EXPECT_EQ(design["id"], "level-1-player");

    const std::optional<std::string> points = Stored("S2.EngineeringPoints");
    ASSERT_TRUE(points.has_value());
    char archive[64];
    std::snprintf(archive, sizeof archive, "工程档案  %04d", std::stoi(*points));
    // The next game on the same folder: the points on the archive label, the same design in the level.
    ASSERT_EQ(Play(std::string("expect ") + archive + "\n" + EnterFirstLevel + Stroke(250)), 0) << Output();
    EXPECT_EQ(Beams(Design()), 2u) << "the second stroke joins the first instead of a new design";
}

TEST_F(GameFlow, AGameKilledMidLevelReopensItOnTheLastAcceptedEdit) {
    const pid_t pid = Spawn(EnterFirstLevel + Stroke(450) + Stroke(350) + Stroke(250) + "wait 100000\n");
    ASSERT_GT(pid, 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (Beams(Design()) < 3 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the game ended before it was killed: " << Output();
    const nlohmann::json before = Design();
    ASSERT_EQ(Beams(before), 3u) << Output();

    ASSERT_EQ(Play(EnterFirstLevel + Stroke(150)), 0) << Output();
    const nlohmann::json after = Design();
    ASSERT_EQ(Beams(after), 4u) << after.dump();
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(after["beams"][i], before["beams"][i]);
    for (const auto& entry : std::filesystem::directory_iterator(data))
        EXPECT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos) << entry.path();
}

/// GUI pixel of a world point in the editor's assembly view of level 1 at 1280 × 720 (65.6 px a metre,
/// the world origin at (442.2, 503.4)), `below` pixels further down. A mouse drag puts a part right at
/// the pointer.
std::string At(float x, float y, float below = 0) {
    char text[64];
    std::snprintf(text, sizeof text, "%.1f %.1f", 442.2f + x * 65.6f, 503.4f - y * 65.6f + below);
    return text;
}

TEST_F(GameFlow, ANewPlayerBuildsACarWinsTheFirstLevelAndFindsItAllAgainAfterARestart) {
    // A car of the player's own: a beam, a roof of two strokes from its ends, two small wheels and an
    // engine, each placed with its tool from the drawer.
    const std::string build = EnterFirstLevel + "press 开始自由绘制\nwait 2\n" + "drag " + At(-1.25f, 1.5f) +
                              " " + At(1.25f, 1.5f) + " 12\nwait 2\n" + "drag " + At(-1.25f, 1.5f) + " " +
                              At(0.0f, 2.25f) + " 12\nwait 2\n" + "drag " + At(0.0f, 2.25f) + " " +
                              At(1.25f, 1.5f) + " 12\nwait 2\n" + "press 小型轮组\nwait 1\n" +
                              "drag 200 300 " + At(-1.0f, 1.5f) + " 8\nwait 2\n" + "drag 200 300 " +
                              At(1.0f, 1.5f) + " 8\nwait 2\n" + "press 动力模块\nwait 1\n" + "drag 200 300 " +
                              At(0.0f, 1.5f) + " 8\nwait 2\n";
    const std::string run = "press 发车测试  ▶\nexpect 车辆正在自动行驶\nwait 600\nexpect 测试通过\n"
                            "expect 结构验证通过  ★\npress 返回选关\nwait 2\n";
    // The win lands on the level list with level 2 highlighted; home offers level 2 next.
    const std::string pages = "expect TEST  02\nexpect ★\nexpect ●  可开始\npress ← 首页\n"
                              "expect 继续测试  02  低坡热身   ▶\nexpect 02  低坡热身\n";
    ASSERT_EQ(Play(build + run + pages), 0) << Output();

    const std::optional<std::string> stars = Stored("S2.Level.1.Stars");
    ASSERT_TRUE(stars.has_value());
    EXPECT_GE(std::stoi(*stars), 1);
    EXPECT_EQ(Stored("S2.HighestUnlocked"), "2");
    const std::optional<std::string> best = Stored("S2.Level.1.BestTime");
    ASSERT_TRUE(best.has_value());
    EXPECT_GT(std::stod(*best), 0.0);
    EXPECT_LE(std::stod(*best), 24.0);
    const int points = std::stoi(Stored("S2.EngineeringPoints").value_or("0"));
    EXPECT_GT(points, 0);
    EXPECT_EQ(Beams(Design()), 3u);

    // The game ended with the script; the next one on the same folder shows all of it again.
    char archive[64];
    std::snprintf(archive, sizeof archive, "工程档案  %04d", points);
    std::string starRow;
    for (int i = 0; i < 3; ++i)
        starRow += i < std::stoi(*stars) ? "★" : "☆";
    char stats[96];
    std::snprintf(stats, sizeof stats, "已获星级  %d ★   ·   工程分 %d", std::stoi(*stars), points);
    ASSERT_EQ(Play(std::string("expect ") + archive + "\nexpect 继续测试  02  低坡热身   ▶\n" +
                   "expect 完成 1/4    获得 " + *stars + " ★\npress 选择测试\nexpect " + starRow +
                   "\nexpect " + stats + "\npress 02\nexpect 进入造车  ▶\n"),
              0)
        << Output();
}

} // namespace
