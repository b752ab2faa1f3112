// The ways out of the editor and back, and what a stored design the game cannot read becomes, played
// through the binary: a win leads to the level list on the next level or straight into it, "← 选关"
// works while the carry-over card waits, the result card says why each star was earned or missed, and a
// design text of a newer game (or a damaged one) is kept aside, never silently overwritten.
#include "fixtures/game_process.hpp"
#include "game/domain/blueprint_json.hpp"
#include "host/prefs/preference_store.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <optional>
#include <unistd.h>

namespace app {
namespace {

// Plays the editor through the game binary and checks both what the player saw and what was left
// in the preference store. Each test owns a data folder, so several plays within one test carry on
// from the same stored state, and a test can seed that state first or read it afterwards. What a
// script's expect lines cannot settle, such as a text that must not appear or where a rectangle
// lies, is dumped to JSON and examined here. This shared opening drives the example car to a win
// on level 1, and tests append their own steps to it.
constexpr const char* WinOnLevelOne = "press 示例车\npress 发车测试  ▶\nwait 600\nexpect 测试通过\n";

class EditorFlowScript : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::path(::testing::TempDir()) /
              ("vantorel-exe-editor-flow-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Stored designs and unlocked levels from an earlier folder of the same name would change
        // how the editor opens.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    /// Plays `script` on the editor at `level` in this test's folder; the exit status.
    int Play(int level, const std::string& script) { return fixtures::PlayEditorScript(dir, level, script); }
    std::string Output() const { return fixtures::ReadText(dir / "out.txt"); }
    // Opens the database anew on each call, so a read after Play sees what the game process saved.
    host::PreferenceStore Store() const { return host::PreferenceStore::Open(dir / "preferences.db"); }
    std::string StoredText(const std::string& key) const {
        host::PreferenceStore store = Store();
        // A missing key and a stored empty text both come back as an empty string.
        return store.GetString(key).value_or(std::string());
    }
    /// The texts of a dump the script wrote into this folder.
    std::vector<std::string> DumpTexts(const std::string& name) const {
        std::vector<std::string> texts;
        const nlohmann::json dump = nlohmann::json::parse(fixtures::ReadText(dir / name), nullptr, false);
        // A dump that is not a JSON array gives an empty list, over which a caller's loop checks
        // nothing. A caller that needs a certain text to be there has to say so itself, as timeRow
        // does below.
        if (dump.is_array())
            for (const auto& e : dump)
                texts.push_back(e["text"].get<std::string>());
        return texts;
    }
    // Ends in a newline so that it can be joined between other script lines.
    std::string Dump(const std::string& name) const { return "dump " + (dir / name).string() + "\n"; }

    // A frame with no wheels or engine, so its two beams tell it apart from an empty design and
    // its lack of wheels from the example car. Nodes and beams draw their ids from one sequence, 1
    // to 5 here, which makes 6 the next.
    static std::string TwoBeamDesign() {
        game::EditableBlueprint car;
        car.id = "level-1-player";
        car.nodes = {{1, {-1.2f, 1.35f}}, {2, {1.2f, 1.35f}}, {3, {0.0f, 2.0f}}};
        car.beams = {{4, 1, 2}, {5, 2, 3}};
        car.nextId = 6;
        return game::BlueprintJson::Write(car);
    }

    std::filesystem::path dir;
};

TEST_F(EditorFlowScript, AWinLeadsToTheLevelListOnTheNextLevel) {
    // No level is picked on the list, so TEST  02 being shown means that the win itself moved the
    // selection on.
    ASSERT_EQ(Play(1, std::string(WinOnLevelOne) +
                          "expect 下一关  ▶\npress 返回选关\nwait 2\nexpect 测试档案\n" +
                          "expect TEST  02\nexpect 进入造车  ▶\n"),
              0)
        << Output();
}

TEST_F(EditorFlowScript, TheNextLevelButtonOpensItWithTheCarryOverCard) {
    ASSERT_EQ(Play(1, std::string(WinOnLevelOne) + "press 下一关  ▶\nwait 2\nexpect 02  低坡热身\n" +
                          "expect 沿用上一关的设计？\n"),
              0)
        << Output();
    EXPECT_FALSE(StoredText("S2.Level.1.Blueprint").empty()) << "the won design stays stored";
}

TEST_F(EditorFlowScript, TheResultCardSaysWhyEachStarWasEarnedAndOffersNoPauseAfterTheFinish) {
    ASSERT_EQ(Play(1, std::string(WinOnLevelOne) + "expect ★ 到达终点\nexpect ★ 用时\nexpect ★ 成本\n" +
                          Dump("result.json")),
              0)
        << Output();
    // The loop can only judge rows that exist; this flag turns a missing time row into a failure.
    bool timeRow = false;
    for (const std::string& text : DumpTexts("result.json")) {
        EXPECT_NE(text, "暂停") << "nothing to pause once the run is over";
        EXPECT_NE(text, "继续测试");
        if (text.find("★ 用时") != std::string::npos) {
            timeRow = true;
            EXPECT_NE(text.find("目标 18 秒"), std::string::npos) << text;
        }
        // Searching backwards from position 0 can match only at the start, so this reads as
        // "begins with".
        if (text.rfind("用时 ", 0) == 0) {
            // The first and last places are equal when the word occurs once, and also when it does
            // not occur at all.
            EXPECT_EQ(text.find("检查点"), text.rfind("检查点")) << "one checkpoint count: " << text;
            // The dot takes two bytes in UTF-8, hence the last two bytes. The prefix already
            // matched is seven bytes long, so the subtraction cannot wrap.
            EXPECT_NE(text.substr(text.size() - 2), "·") << text;
        }
    }
    EXPECT_TRUE(timeRow);
}

TEST_F(EditorFlowScript, TheRunLineEndsWithoutADotAndNamesTheCheckpointOnce) {
    // Level 4's example car passes its last landing: from there the run's result names the checkpoint.
    ASSERT_EQ(Play(4, "press 示例车\npress 发车测试  ▶\nwait 20\n" + Dump("running.json") +
                          "wait 900\nexpect 末段落地\n" + Dump("result.json")),
              0)
        << Output();
    for (const char* name : {"running.json", "result.json"})
        for (const std::string& text : DumpTexts(name))
            if (text.rfind("用时 ", 0) == 0) {
                // Trailing spaces go first, since a dot followed by a space would otherwise slip
                // past the comparison of the last two bytes.
                const std::string trimmed = text.substr(0, text.find_last_not_of(' ') + 1);
                EXPECT_NE(trimmed.substr(trimmed.size() - 2), "·") << name << ": " << text;
                EXPECT_EQ(text.find("检查点"), text.rfind("检查点")) << name << ": " << text;
            }
}

TEST_F(EditorFlowScript, ATapThatJigglesAPixelOrTwoAddsNoFrame) {
    // The pointer moves one pixel each way, from 300,400 to 301,401, after drawing has been
    // switched on, so only the shortness of the drag can keep a beam from being added.
    ASSERT_EQ(Play(1, "press 开始自由绘制\ndrag 300 400 301 401 3\nwait 2\n" + Dump("tap.json")), 0)
        << Output();
    for (const std::string& text : DumpTexts("tap.json"))
        EXPECT_NE(text, "车架已添加");
    // The stored design is read too, because a beam could be added without its message.
    const game::BlueprintReadResult stored = game::BlueprintJson::Read(StoredText("S2.Level.1.Blueprint"));
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored.blueprint->nodes.empty());
    EXPECT_TRUE(stored.blueprint->beams.empty());
}

TEST_F(EditorFlowScript, ADragStartedOnTheOnboardingCardDrawsNothing) {
    // At 1280 x 720 the card spans x 150 … 740, y 168 … 330; its buttons sit in its lower part.
    ASSERT_EQ(Play(1, "expect 先造一个能动起来的车\ndrag 300 200 500 200 6\nwait 2\n" + Dump("card.json")), 0)
        << Output();
    for (const std::string& text : DumpTexts("card.json"))
        EXPECT_NE(text, "车架已添加");
    const std::string stored = StoredText("S2.Level.1.Blueprint");
    // Having stored nothing is as good as an empty design here; only a text that exists has to be
    // readable and free of beams.
    if (!stored.empty()) {
        const game::BlueprintReadResult read = game::BlueprintJson::Read(stored);
        ASSERT_TRUE(read);
        EXPECT_TRUE(read.blueprint->beams.empty());
    }
}

TEST_F(EditorFlowScript, TheEditorAndCheckJudgeWhereADesignLiesAlike) {
    ASSERT_EQ(Play(1, "press 示例车\nexpect 示例车已装好\n"), 0) << Output();
    // Taken before the loop, which overwrites this key on each pass.
    const std::string example = StoredText("S2.Level.1.Blueprint");
    struct Case {
        float shift;
        bool inside;
    };
    // 8 m to the right lies past the assembly view's canvas but within what the camera shows zoomed out;
    // 150 m lies beyond anything it can show.
    for (const Case c : {Case{8.0f, true}, Case{150.0f, false}}) {
        SCOPED_TRACE(c.shift);
        // Each case starts again from the unmoved example, so the shifts do not add up.
        game::BlueprintReadResult car = game::BlueprintJson::Read(example);
        ASSERT_TRUE(car);
        // Nodes, wheels and engines hold positions of their own and must all move together. Beams
        // only name node ids and follow by themselves.
        for (game::EditableNode& n : car.blueprint->nodes)
            n.position.x += c.shift;
        for (game::EditableWheel& w : car.blueprint->wheels)
            w.position.x += c.shift;
        for (game::EditableEngine& e : car.blueprint->engines)
            e.position.x += c.shift;
        const std::string text = game::BlueprintJson::Write(*car.blueprint);
        {
            host::PreferenceStore store = Store();
            store.SetString("S2.Level.1.Blueprint", text);
            store.Save();
        }
        ASSERT_EQ(Play(1, std::string("wait 2\nexpect ") + (c.inside ? "发车测试  ▶" : "还不能发车") + "\n"),
                  0)
            << Output();
        const std::filesystem::path file = dir / "moved.json";
        std::ofstream(file) << text;
        const std::filesystem::path report = dir / "check.txt";
        // Status 0 is expected for the far design as well: the check reports a finding and does
        // not fail on it.
        ASSERT_EQ(fixtures::RunGame("check --level 1 \"" + file.string() + "\"", fixtures::OutputTo(report)),
                  0);
        // No such finding must go with inside and a finding with outside, the same split that the
        // editor showed above.
        EXPECT_EQ(fixtures::ReadText(report).find("车架超出建造区域") == std::string::npos, c.inside)
            << fixtures::ReadText(report);
    }
}

TEST_F(EditorFlowScript, TheCheckPanelBesideTheOpenDrawerStaysClearOfTheDrawerAndTheRewardToast) {
    ASSERT_EQ(Play(1, "press 示例车\nexpect 发车检查\n" + Dump("check.json")), 0) << Output();
    const nlohmann::json dump = nlohmann::json::parse(fixtures::ReadText(dir / "check.json"), nullptr, false);
    ASSERT_TRUE(dump.is_array());
    // Gives the rectangle of the first entry that matches, in dump order, or nothing.
    auto rectOf = [&](auto match) -> std::optional<nlohmann::json> {
        for (const auto& e : dump)
            if (match(e))
                return e["rect"];
        return std::nullopt;
    };
    const auto title = rectOf([](const auto& e) { return e["text"] == "发车检查"; });
    const auto toast = rectOf([](const auto& e) { return e["style"] == "rewardStyle"; });
    const auto drawer = rectOf([](const auto& e) { return e["text"] == "车辆改造舱"; });
    ASSERT_TRUE(title && toast && drawer) << "the example car pays a milestone, so a toast shows";
    // Two rectangles are apart when one ends before the other begins on either axis. Touching
    // counts as apart: x 10 with width 20 ends at 30 and clears one that starts at 30.
    auto apart = [](const nlohmann::json& a, const nlohmann::json& b) {
        return a["x"].get<float>() + a["width"].get<float>() <= b["x"].get<float>() ||
               b["x"].get<float>() + b["width"].get<float>() <= a["x"].get<float>() ||
               a["y"].get<float>() + a["height"].get<float>() <= b["y"].get<float>() ||
               b["y"].get<float>() + b["height"].get<float>() <= a["y"].get<float>();
    };
    EXPECT_TRUE(apart(*title, *toast)) << "the toast covers the panel's title";
    EXPECT_LE((*title)["x"].get<float>() + (*title)["width"].get<float>(), (*drawer)["x"].get<float>());
}

TEST_F(EditorFlowScript, BackToLevelsWorksWhileTheCarryOverCardWaitsAndKeepsTheCarriedDesign) {
    {
        host::PreferenceStore store = Store();
        store.SetInt("S2.HighestUnlocked", 2);
        store.SetString("S2.Level.1.Blueprint", TwoBeamDesign());
        store.Save();
    }
    ASSERT_EQ(Play(2, "expect 沿用上一关的设计？\npress ← 选关\nwait 2\nexpect 测试档案\nexpect TEST  02\n"),
              0)
        << Output();
    const game::BlueprintReadResult carried = game::BlueprintJson::Read(StoredText("S2.Level.2.Blueprint"));
    ASSERT_TRUE(carried) << "leaving stores the carried design";
    // Level 2 had nothing stored, so two beams can only have come from level 1's design.
    EXPECT_EQ(carried.blueprint->beams.size(), 2u);
}

TEST_F(EditorFlowScript, ADesignOfANewerGameIsKeptAsideAndThePlayerIsTold) {
    std::string newer = TwoBeamDesign();
    // The 17 characters are the quoted key, the colon and the digit. This relies on the writer
    // putting no space after the colon; were the text not found, replace would throw. All else in
    // the design stays readable, so the version alone causes the refusal.
    newer.replace(newer.find("\"schemaVersion\":1"), 17, "\"schemaVersion\":2");
    {
        host::PreferenceStore store = Store();
        store.SetString("S2.Level.1.Blueprint", newer);
        store.Save();
    }
    ASSERT_EQ(Play(1, "expect 本关保存的设计无法读取\npress 示例车\nexpect 示例车已装好\n"), 0) << Output();
    // Compared as whole text, so even a rewrite with the same meaning would fail.
    EXPECT_EQ(StoredText("S2.Level.1.Blueprint.Unread"), newer) << "the newer game's design is kept";
    const game::BlueprintReadResult now = game::BlueprintJson::Read(StoredText("S2.Level.1.Blueprint"));
    ASSERT_TRUE(now) << "the example car is this level's design now";
    // The seeded design has no wheels, so two of them show that the example car took its place.
    EXPECT_EQ(now.blueprint->wheels.size(), 2u);
}

TEST_F(EditorFlowScript, ADamagedOwnDesignGivesWayToTheCarriedOneWhenThePlayerKeepsIt) {
    {
        host::PreferenceStore store = Store();
        store.SetInt("S2.HighestUnlocked", 2);
        store.SetString("S2.Level.1.Blueprint", TwoBeamDesign());
        // Cut off inside the node list, so it is not even JSON, unlike the newer design above.
        store.SetString("S2.Level.2.Blueprint", "{\"nodes\":[");
        store.Save();
    }
    ASSERT_EQ(Play(2, "expect 沿用上一关的设计？\npress 沿用上一关设计\nexpect 已带入上一关蓝图\nwait 2\n"),
              0)
        << Output();
    const game::BlueprintReadResult kept = game::BlueprintJson::Read(StoredText("S2.Level.2.Blueprint"));
    ASSERT_TRUE(kept) << "the carried design is stored";
    EXPECT_EQ(kept.blueprint->beams.size(), 2u);
    // The damaged text is kept aside even though the player chose the carried design over it.
    EXPECT_EQ(StoredText("S2.Level.2.Blueprint.Unread"), "{\"nodes\":[");
}

} // namespace
} // namespace app
