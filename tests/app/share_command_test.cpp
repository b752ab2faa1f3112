// `vantorel share`, through the binary: a design file to its code and back to an equal file with its
// check, the exit codes of check for unreadable input and bad arguments.
#include "fixtures/game_process.hpp"
#include "fixtures/reference_designs.hpp"
#include "fixtures/test_case_folder.hpp"
#include "game/domain/blueprint_json.hpp"
#include "game/domain/share_code.hpp"
#include "game/flow/s2_level_catalog.hpp"
#include "game/flow/s2_progress.hpp"
#include "game/ghost/ghost_codec.hpp"
#include "game/ghost/ghost_recorder.hpp"
#include "host/prefs/preference_store.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace app {
namespace {

// Starts the game binary as a separate process and judges it by its exit code, its printed output
// and the files it leaves, first for the share command and then for `--car`. Run sends both output
// streams into two files of the test's folder, and Out and Err read them back, so they tell of the
// latest Run alone and have to be read before the next one. Progress that a test needs beforehand
// is written through the game's own store classes into the data folder that the next process is
// given.
class ShareCommandTest : public fixtures::TestCaseFolder {
protected:
    ShareCommandTest() : fixtures::TestCaseFolder("share") {}

    /// Runs the binary; standard output and error land in `stdout` and `stderr` of this test's folder.
    int Run(const std::string& arguments) {
        // The redirections are shell text, so both paths are quoted in case the folder's path has
        // a space. The `>` form empties each file first, which keeps an earlier run's text out of
        // Out and Err.
        return fixtures::RunGame(arguments, ">\"" + (folder / "stdout").string() + "\" 2>\"" +
                                                (folder / "stderr").string() + "\"");
    }
    std::string Out() { return fixtures::ReadText(folder / "stdout"); }
    std::string Err() { return fixtures::ReadText(folder / "stderr"); }
};

TEST_F(ShareCommandTest, ADesignGoesToItsCodeAndBackToAnEqualFileWithItsCheck) {
    game::EditableBlueprint example = fixtures::ExampleCarDesign(2);
    // A known id, since the check prints it and the JSON has to begin with it.
    example.id = "level-2-player";
    const std::string design = Write("example.json", game::BlueprintJson::Write(example));
    ASSERT_EQ(Run("share \"" + design + "\" --level 2"), 0) << Err();
    std::string code = Out();
    ASSERT_FALSE(code.empty());
    ASSERT_EQ(code.back(), '\n');
    // The line end is taken off so that the code can stand in the middle of the next command line.
    // The checks before it matter: `back` and `pop_back` must not be called on an empty string.
    code.pop_back();
    EXPECT_TRUE(code.starts_with("VT1.")) << code;
    EXPECT_LE(code.size(), 80u) << code;

    const std::string copy = (folder / "copy.json").string();
    ASSERT_EQ(Run("share --read " + code + " --out \"" + copy + "\""), 0) << Err();
    // Comparing the text with a fresh write of the original covers every field the JSON holds. The
    // command adds just the final line end.
    EXPECT_EQ(fixtures::ReadText(copy), game::BlueprintJson::Write(example) + "\n");
    const std::string check = Out();
    // One search text over four lines fixes their order as well as their values.
    EXPECT_NE(check.find("level 2\nexact true\nghost false\nid level-2-player\n"), std::string::npos)
        << check;
    EXPECT_NE(check.find("ready true\n"), std::string::npos) << check;

    // Without --out the design is printed on a line of its own, before the check.
    ASSERT_EQ(Run("share --read " + code), 0) << Err();
    EXPECT_TRUE(Out().starts_with("design " + game::BlueprintJson::Write(example) + "\nlevel 2\n")) << Out();
    ASSERT_EQ(Run("share --read " + code + " --json"), 0) << Err();
    EXPECT_TRUE(Out().starts_with("{\"id\":\"level-2-player\"")) << Out();
}

TEST_F(ShareCommandTest, ACarThatCannotLaunchStillReadsWithItsMessages) {
    // A blueprint with nothing drawn can still travel as a code. Reading it counts as a success,
    // exit 0, and what keeps it from launching is told on standard output.
    const std::string code = *game::ShareCode::Write({1, game::EditableBlueprint{}, {}}).code;
    ASSERT_EQ(Run("share --read " + code), 0) << Err();
    EXPECT_NE(Out().find("ready false\nmessage 至少画一根车架梁\n"), std::string::npos) << Out();
}

TEST_F(ShareCommandTest, UnreadableInputExitsOneWithTheReason) {
    const std::string good = *game::ShareCode::Write({1, fixtures::ExampleCarDesign(1), {}}).code;
    const std::string notDesign = Write("not.json", "{\"id\":");
    struct Case {
        std::string arguments;
        std::string reason;
    };
    // Each case spoils one thing. `substr(4)` drops the prefix `VT1.`, so only the version
    // changes. Character 20 becomes A, or B if it was A already: it always differs while the
    // length stays the same, which leaves the checksum to notice. In the last case the code is
    // good and the folders `no/such` do not exist, so reading succeeds and only the writing fails.
    for (const Case& c : std::vector<Case>{
             {"share --read XY1.abc", "not a share code"},
             {"share --read VT9." + good.substr(4), "version 9"},
             {"share --read " + good.substr(0, good.size() - 6), "cut short"},
             {"share --read " + good.substr(0, 20) + (good[20] == 'A' ? "B" : "A") + good.substr(21),
              "checksum"},
             {"share \"" + notDesign + "\"", "is not a design"},
             {"share \"" + (folder / "missing.json").string() + "\"", "cannot open"},
             {"share --read " + good + " --out \"" + (folder / "no" / "such" / "x.json").string() + "\"",
              "cannot write"},
         }) {
        EXPECT_EQ(Run(c.arguments), 1) << c.arguments;
        const std::string err = Err();
        EXPECT_NE(err.find(c.reason), std::string::npos) << c.arguments << ": " << err;
        // Exactly one line end: the reason stands alone, without the usage text that bad arguments
        // bring.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
}

TEST_F(ShareCommandTest, BadArgumentsExitTwoWithTheUsage) {
    const std::string design = Write("d.json", game::BlueprintJson::Write(fixtures::ExampleCarDesign(1)));
    // Clashing options have to be found before the code is read. `VT1.A` has one character after
    // its prefix, too little for a car, and an unreadable code would exit 1 instead of 2.
    for (const std::string& arguments : std::vector<std::string>{
             std::string("share"), "share --read", "share \"" + design + "\" --level 11",
             "share \"" + design + "\" --read VT1.A", "share \"" + design + "\" --out x.json",
             "share --bogus", "share --read VT1.A --with-ghost"}) {
        EXPECT_EQ(Run(arguments), 2) << arguments;
        EXPECT_NE(Err().find("usage: vantorel share"), std::string::npos) << arguments << ": " << Err();
    }
}

TEST_F(ShareCommandTest, WithGhostTheBestRunsGhostTravelsInTheCode) {
    const std::string design = Write("d.json", game::BlueprintJson::Write(fixtures::ExampleCarDesign(1)));
    const std::filesystem::path data = folder / "data";
    EXPECT_EQ(Run("share \"" + design + "\" --with-ghost --data-dir \"" + data.string() + "\""), 1);
    EXPECT_NE(Err().find("no progress"), std::string::npos) << Err();
    {
        // The block ends the store's life before the next process opens the same file.
        host::PreferenceStore store = host::PreferenceStore::Open(data / host::PreferenceStore::FileName);
        // a best run without a ghost
        game::S2Progress(&store).CompleteLevel(1, 20.0f, 50.0f, 90.0f, 18.0f, 70.0f);
    }
    EXPECT_EQ(Run("share \"" + design + "\" --with-ghost --data-dir \"" + data.string() + "\""), 1);
    EXPECT_NE(Err().find("no ghost"), std::string::npos) << Err();
    // stored as a finish stores it
    game::GhostRun run;
    {
        host::PreferenceStore store = host::PreferenceStore::Open(data / host::PreferenceStore::FileName);
        game::GhostRecorder recorder({}, {});
        recorder.Sample(0.0f, {}, {});
        // The run is kept outside the block because its ghost is packed again below for the
        // comparison.
        run = recorder.Finish(17.25f, {{30.0f, 0.5f}, 0.0f}, {});
        // 17.25 beats the 20.0 stored before, so this finish becomes the best run and its ghost is
        // the one the command finds.
        game::S2Progress(&store).CompleteLevel(
            1, 17.25f, 50.0f, 90.0f, 18.0f, 70.0f, 0,
            game::GhostCodec::ToText(game::GhostCodec::Write(run, game::GhostCodec::Packing::Quick)));
    }
    ASSERT_EQ(Run("share \"" + design + "\" --with-ghost --data-dir \"" + data.string() + "\""), 0) << Err();
    std::string code = Out();
    code.pop_back();
    // The code carries the ghost packed as small as it goes, whatever the store kept.
    const game::ShareCodeReadResult shared = game::ShareCode::Read(code, game::S2LevelCatalog::Count());
    ASSERT_TRUE(shared) << shared.error;
    // The expected bytes come from the default packing while the store holds the Quick one, so a
    // command that copied the stored bytes would fail here wherever the two differ.
    EXPECT_EQ(shared.car->ghost, game::GhostCodec::Write(run));
    ASSERT_EQ(Run("share --read " + code), 0) << Err();
    EXPECT_NE(Out().find("ghost true\nghostTime 17.250\n"), std::string::npos) << Out();

    // A ghost that does not read spoils the whole code, even behind a good checksum.
    const std::string spoilt = *game::ShareCode::Write({1, fixtures::ExampleCarDesign(1), {1, 2, 3}}).code;
    EXPECT_EQ(Run("share --read " + spoilt), 1);
    EXPECT_NE(Err().find("ghost is not readable"), std::string::npos) << Err();
}

} // namespace
} // namespace app

namespace app {
namespace {

// A friend's link (on the web ?car=, natively --car): the game opens the editor on the car's level with
// the car loaded and stored; a damaged code opens the editor as it was and says why.
TEST_F(ShareCommandTest, ACarFromALinkOpensTheEditorOnItsLevelWithTheCarLoaded) {
    game::SharedCar car;
    car.levelId = 2;
    car.design = fixtures::ExampleCarDesign(2);
    const game::ShareCodeWriteResult code = game::ShareCode::Write(car);
    ASSERT_TRUE(code) << code.error;
    const std::filesystem::path data = folder / "data";
    // The expectations are checked inside the game's process, and this test learns of them through
    // the exit code. The 02 goes with the car's level 2.
    const std::string script = Write("play.txt", "wait 5\nexpect 已导入分享的车辆\nexpect 02\n");
    ASSERT_EQ(Run("--headless --car " + *code.code + " --data-dir \"" + data.string() + "\" --script \"" +
                  script + "\""),
              0)
        << Err();
    {
        // Opened after the game has ended, so this sees what was really saved and not just what
        // was shown.
        host::PreferenceStore store = host::PreferenceStore::Open(data / host::PreferenceStore::FileName);
        const std::optional<game::EditableBlueprint> stored = game::S2Progress(&store).LoadBlueprint(2);
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->wheels.size(), car.design.wheels.size());
    }

    const std::string damaged = Write("damaged.txt", "wait 5\nexpect 分享码不完整或已损坏\nexpect 01\n");
    // A data folder of its own, because the first run has left a car in `data`. The game still
    // exits 0: a damaged code is reported in the editor and does not stop the start.
    EXPECT_EQ(Run("--headless --car " + code.code->substr(0, code.code->size() - 6) + " --data-dir \"" +
                  (folder / "other").string() + "\" --script \"" + damaged + "\""),
              0)
        << Err();
}

} // namespace
} // namespace app
