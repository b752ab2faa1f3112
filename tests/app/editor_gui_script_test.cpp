// The editor's GUI played through the binary with scripted play, as a tester would: the drawer, the HUD
// and the run controls pressed by their texts on level 1, then the carry-over card on level 2 from the
// design level 1 left in the same data folder.
#include "fixtures/game_process.hpp"
#include "game/domain/blueprint_json.hpp"
#include "host/prefs/preference_store.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace app {
namespace {

class EditorGuiScript : public ::testing::Test {
protected:
    void SetUp() override {
        // A folder per test and process: ctest runs them side by side, and other build trees may too.
        dir = std::filesystem::path(::testing::TempDir()) /
              ("vantorel-exe-editor-gui-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }

    /// Plays `script` on the editor at `level`; the exit status.
    int Play(int level, const std::string& script) { return fixtures::PlayEditorScript(dir, level, script); }
    std::string Output() const { return fixtures::ReadText(dir / "out.txt"); }
    std::optional<game::EditableBlueprint> Stored(int level) const {
        host::PreferenceStore store = host::PreferenceStore::Open(dir / "preferences.db");
        const std::optional<std::string> text =
            store.GetString("S2.Level." + std::to_string(level) + ".Blueprint");
        if (!text)
            return std::nullopt;
        game::BlueprintReadResult read = game::BlueprintJson::Read(*text);
        if (!read)
            return std::nullopt;
        return std::move(*read.blueprint);
    }

    std::filesystem::path dir;
};

TEST_F(EditorGuiScript, DrawerHudAndRunControlsThenTheCarryOverCardOnTheNextLevel) {
    ASSERT_EQ(Play(1, "expect 先造一个能动起来的车\n"
                      "expect 还不能发车\n"
                      "press 车架模块\n"
                      "expect 智能校正：一次拖出一根直梁\n"
                      "press 示例车\n"
                      "expect 示例车已装好\n"
                      "press 发车测试  ▶\n"
                      "expect 车辆正在自动行驶\n"
                      "wait 30\n"
                      "press 暂停\n"
                      "expect 测试已暂停\n"
                      "press 继续测试\n"
                      "expect 测试继续\n"
                      "press 重新开始\n"
                      "expect 已从发车前设计重新测试\n"
                      "press 返回修改\n"
                      "expect 已恢复发车前蓝图，可继续调整\n"
                      "press 全览关卡\n"
                      "expect 关卡全览\n"
                      "press 装配视角\n"
                      "expect 已返回装配区\n"
                      "press 收起  →\n"
                      "expect 打开车辆改造舱  ←\n"
                      "expect 发车检查\n"),
              0)
        << Output();
    const std::optional<game::EditableBlueprint> level1 = Stored(1);
    ASSERT_TRUE(level1.has_value());
    EXPECT_EQ(level1->wheels.size(), 2u);
    EXPECT_FALSE(Stored(2).has_value());

    // Level 2 opens on level 1's car behind the card; keeping it makes it level 2's own.
    ASSERT_EQ(Play(2, "expect 沿用上一关的设计？\n"
                      "expect 上一关专门练习轮距、离地高度和重心。\n"
                      "press 沿用上一关设计\n"
                      "expect 已带入上一关蓝图：现在调整轮距、离地高度和重心\n"),
              0)
        << Output();
    ASSERT_TRUE(Stored(2).has_value());
    EXPECT_EQ(Stored(2)->beams, level1->beams);

    // With a design of its own the level opens without the card.
    EXPECT_EQ(Play(2, "expect 沿用上一关的设计？\n"), 3);
}

TEST_F(EditorGuiScript, StartingOverFromTheCarryOverCardLeavesAnEmptyDesign) {
    ASSERT_EQ(Play(1, "press 载入示例车\nexpect 示例车已装好\n"), 0) << Output();
    ASSERT_EQ(Play(2, "press 清空重新设计\n"
                      "expect 从空白蓝图开始：先画车架，再安装两个轮胎和至少一个发动机\n"
                      "expect 先造一个能动起来的车\n"),
              0)
        << Output();
    ASSERT_TRUE(Stored(2).has_value());
    EXPECT_TRUE(Stored(2)->beams.empty());
    EXPECT_FALSE(Stored(1)->beams.empty()) << "the previous level keeps its own";
}

TEST_F(EditorGuiScript, ShareThenImportRoundTripsTheCarAndAnUnfitCodeIsRefused) {
    // The binary's headless run keeps its clipboard in memory: a fresh run has nothing to import.
    ASSERT_EQ(Play(1, "press 导入\n"
                      "expect 剪贴板里没有分享码\n"
                      "press 分享\n"
                      "expect 分享码已复制：VT1.\n"
                      "press 示例车\n"
                      "press 导入\n"
                      "expect 分享的车辆不适合本关：至少画一根车架梁\n"
                      "expect 轮胎 2/6\n" // the example car is still there
                      "press 分享\n"
                      "expect 分享码已复制：VT1.\n"
                      "press 清空\n"
                      "press 导入\n"
                      "expect 已导入分享的车辆\n"),
              0)
        << Output();
    const std::optional<game::EditableBlueprint> stored = Stored(1);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->wheels.size(), 2u) << "the example car came back from its code";
    EXPECT_EQ(stored->engines.size(), 1u);
}

} // namespace
} // namespace app
