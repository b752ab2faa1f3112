// `vantorel sim --level`: the levels are proven solvable by the game's own test run, the output and its
// exit codes, the trace, two processes agreeing, and the player's progress left alone.
#include "app/level_sim.hpp"
#include "app/sim_command.hpp"
#include "fixtures/blueprint_fixtures.hpp"
#include "fixtures/reference_designs.hpp"
#include "fixtures/test_case_folder.hpp"
#include "game/domain/blueprint_json.hpp"
#include "game/flow/s2_progress.hpp"
#include "game/flow/s2_session.hpp"
#include "host/prefs/preference_store.hpp"
#include "host/runtime/session_values.hpp"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace app {
namespace {

// Each reference design carries its own expected outcome, and the run is checked against it. A
// level is covered only through the designs that ReferenceDesigns() lists, so a new playable level
// needs its winning and failing design added there.
TEST(LevelSolvability, EveryPlayableLevelHasAThreeStarDesignAndAFailingOne) {
    for (const fixtures::ReferenceDesign& reference : fixtures::ReferenceDesigns()) {
        SCOPED_TRACE(reference.name + " on level " + std::to_string(reference.level));
        ASSERT_TRUE(reference.drawn) << "drawn under the level's rules";
        LevelSimError error;
        const std::optional<LevelSimResult> run =
            RunLevelSim(reference.design, reference.level, nullptr, error);
        ASSERT_TRUE(run) << error.message;
        // An empty optional means that the sim could not run at all; a launch the game refuses
        // still gives a result, with launched false and the reason in its text. Both are ruled out
        // before the outcome is compared.
        ASSERT_TRUE(run->launched) << run->result;
        EXPECT_EQ(run->success, reference.winsThreeStars);
        EXPECT_EQ(run->result, reference.result);
        const game::S2LevelDefinition& level = game::S2LevelCatalog::Get(reference.level);
        if (reference.winsThreeStars) {
            EXPECT_EQ(run->stars, 3);
            EXPECT_LE(run->elapsed, level.targetTime);
            EXPECT_LE(run->launchCost, level.threeStarCost);
            EXPECT_EQ(run->checkpoints, static_cast<std::int32_t>(level.checkpointXs.size()));
            // Ten points for each checkpoint, and 30 more for the three-star win: with level 1's
            // three checkpoints that is 3 * 10 + 30 = 60, the figure the command tests below look
            // for.
            EXPECT_EQ(run->runPoints, run->checkpoints * 10 + 30);
        } else {
            EXPECT_EQ(run->stars, 0);
            // A failed run keeps the points of the checkpoints it passed, so two checkpoints give
            // 20 and none gives 0.
            EXPECT_EQ(run->runPoints, run->checkpoints * 10);
        }
    }
}

TEST(LevelSolvability, ExampleCarFinishesLevelOne) {
    LevelSimError error;
    const std::optional<LevelSimResult> run = RunLevelSim(fixtures::ExampleCarDesign(1), 1, nullptr, error);
    ASSERT_TRUE(run) << error.message;
    EXPECT_TRUE(run->success);
    EXPECT_EQ(run->result, "已到达终点");

    // Without the sim's signature the run is the same run: it only ever read the car.
    LevelSimWatch plainWatch;
    plainWatch.signature = false;
    const std::optional<LevelSimResult> plain =
        RunLevelSim(fixtures::ExampleCarDesign(1), 1, nullptr, error, 0, &plainWatch);
    ASSERT_TRUE(plain) << error.message;
    // The comparisons are exact, floating-point values included: a tolerance would hide a
    // signature step that nudges the simulation slightly.
    EXPECT_EQ(plain->result, run->result);
    EXPECT_EQ(plain->elapsed, run->elapsed);
    EXPECT_EQ(plain->stars, run->stars);
    EXPECT_EQ(plain->diagnosis.x, run->diagnosis.x);
    // With the signature off, the step count stays zero too, while the golden test below relies on
    // it being above zero by default.
    EXPECT_EQ(plain->signature, 0u);
    EXPECT_EQ(plain->fixedSteps, 0);
}

// The goldens pin this binary's arithmetic, as the prototype's do: a different Box2D release, compiler or
// floating-point flags may move them (record the new values once the repeatability test agrees); a game
// change that moves them altered the test run.
TEST(LevelSimGolden, ExampleCarSignaturesOnEachLevel) {
    const std::pair<std::int32_t, std::uint32_t> goldens[] = {
        {1, 0x59C1605Bu}, {2, 0x39775D84u}, {3, 0x24FA5B4Cu}, {4, 0x97E701D5u}};
    for (const auto& [level, golden] : goldens) {
        LevelSimError error;
        const std::optional<LevelSimResult> run =
            RunLevelSim(fixtures::ExampleCarDesign(level), level, nullptr, error);
        ASSERT_TRUE(run) << error.message;
        // On a mismatch the message ends with the new signature in hex, ready to be copied into
        // the table. The level is printed before std::hex takes effect, so it stays decimal.
        EXPECT_EQ(run->signature, golden) << "level " << level << ": " << std::hex << run->signature;
        // Guards against a signature that is stable only because no step was ever run.
        EXPECT_GT(run->fixedSteps, 0);
    }
}

// Gives each command test a folder with a ready design file and two ways to run the command: Run
// calls it in this process and captures both streams, while RunProcess starts the built binary
// through a shell.
class LevelSimCommand : public fixtures::TestCaseFolder {
protected:
    LevelSimCommand() : fixtures::TestCaseFolder("level-sim") {}

    void SetUp() override {
        TestCaseFolder::SetUp();
        example = Write("example.json", game::BlueprintJson::Write(fixtures::ExampleCarDesign(1)));
    }
    // Both streams are emptied first, so out and err hold the latest call only. A test that
    // compares two runs must copy the first text before it calls Run again.
    int Run(std::vector<std::string> args) {
        out.str({});
        err.str({});
        return RunSimCommand(args, out, err);
    }
    /// The binary in its own process; its standard output.
    std::string RunProcess(const std::string& arguments, int& exitCode) {
        // The arguments reach the shell as they are, so a caller must quote any path it puts in
        // them. Standard error is dropped and can't mix with the output compared.
        const std::string command = std::string("\"") + VANTOREL_BINARY + "\" " + arguments + " 2>/dev/null";
        FILE* pipe = popen(command.c_str(), "r");
        std::string text;
        char buffer[4096];
        // A line longer than the buffer arrives in pieces, which the appending joins again.
        while (pipe != nullptr && std::fgets(buffer, sizeof buffer, pipe) != nullptr)
            text += buffer;
        // pclose waits for the child and yields its exit status, so it must come after the output
        // has been read to the end.
        const int status = pipe != nullptr ? pclose(pipe) : -1;
        // A failed popen or an abnormal end becomes -1, which no test here accepts as success.
        exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return text;
    }

    std::string example;
    std::ostringstream out;
    std::ostringstream err;
};

TEST_F(LevelSimCommand, TwoProcessesPrintTheSameResult) {
    int first = -1;
    int second = -1;
    const std::string args = "sim --level 1 --design \"" + example + "\" --json";
    const std::string a = RunProcess(args, first);
    const std::string b = RunProcess(args, second);
    ASSERT_EQ(first, 0);
    ASSERT_EQ(second, 0);
    EXPECT_EQ(a, b);
    // Equal outputs alone could both be wrong or empty, so the content is checked as well.
    EXPECT_NE(a.find("\"level\":1,\"success\":true,\"result\":\"已到达终点\",\"elapsed\":"),
              std::string::npos)
        << a;
    EXPECT_NE(a.find("\"stars\":3,\"runPoints\":60,\"checkpoints\":3,\"launchCost\":"), std::string::npos)
        << a;
    EXPECT_NE(a.find("\"signature\":\""), std::string::npos) << a;

    // The in-process run agrees with the processes, signature and all.
    ASSERT_EQ(Run({"--level", "1", "--design", example, "--json"}), 0) << err.str();
    EXPECT_EQ(out.str(), a);
}

TEST_F(LevelSimCommand, PrintsTheResultAsLines) {
    // Without --json the same result comes as one name and value per line. The cost is matched
    // only as far as 41.4, leaving its further digits free.
    ASSERT_EQ(Run({"--level", "1", "--design", example}), 0) << err.str();
    const std::string text = out.str();
    for (const char* line : {"level 1\n", "success true\n", "result 已到达终点\n", "stars 3\n",
                             "runPoints 60\n", "checkpoints 3\n", "launchCost 41.4"})
        EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
}

TEST_F(LevelSimCommand, ARefusedLaunchIsAResult) {
    const std::string empty = Write("empty.json", game::BlueprintJson::Write(game::EditableBlueprint{}));
    // The exit code tells whether the sim could do its work, not whether the car won: a design
    // with nothing in it is refused at launch and still exits with 0.
    ASSERT_EQ(Run({"--level", "2", "--design", empty, "--json"}), 0) << err.str();
    const std::string text = out.str();
    EXPECT_NE(text.find("\"success\":false"), std::string::npos) << text;
    EXPECT_NE(text.find("；"), std::string::npos) << "the player's two problems: " << text;
    EXPECT_NE(text.find("\"problems\":[\""), std::string::npos) << text;
}

TEST_F(LevelSimCommand, ExitCodesForBadInput) {
    const std::string broken = Write("broken.json", "{\"nodes\": [");
    // Exit code 1 stands for a design file that can't be read or parsed, 2 for a level or an
    // argument that is refused.
    EXPECT_EQ(Run({"--level", "1", "--design", broken}), 1);
    EXPECT_NE(err.str().find("is not a design"), std::string::npos) << err.str();
    EXPECT_EQ(Run({"--level", "1", "--design", (folder / "absent.json").string()}), 1);
    // 0 and 11 sit just outside the range on either side.
    for (const char* level : {"0", "11", "-1"}) {
        EXPECT_EQ(Run({"--level", level, "--design", example}), 2) << level;
        EXPECT_NE(err.str().find("levels are 1..10"), std::string::npos) << err.str();
    }
    // Level 5 is inside 1..10 but not playable yet, so it must get its own message and not the
    // range one.
    EXPECT_EQ(Run({"--level", "5", "--design", example}), 2);
    EXPECT_NE(err.str().find("still in development"), std::string::npos) << err.str();
    EXPECT_EQ(Run({"--level", "x", "--design", example}), 2);
    EXPECT_EQ(Run({"--level", "1"}), 2);
    EXPECT_EQ(Run({"--level", "1", "--design", example, "--steps", "3"}), 2);
}

TEST_F(LevelSimCommand, TraceHasOneRowPerFrameEndingOnTheResult) {
    const std::filesystem::path trace = folder / "run.csv";
    ASSERT_EQ(Run({"--level", "1", "--design", example, "--trace", trace.string()}), 0) << err.str();
    std::ifstream file(trace);
    std::string line;
    std::vector<std::string> lines;
    while (std::getline(file, line))
        lines.push_back(line);
    // More than 300 lines, header included, so a trace that stops early fails here.
    ASSERT_GT(lines.size(), 60u * 5);
    EXPECT_EQ(lines.front(), "time,x,y,angle,speed,groundedWheels,checkpointIndex,event,diagnosis");
    // The 3 is the checkpointIndex column and the quoted text is the event column next to it, so
    // the last row must be the finish with all three checkpoints passed.
    EXPECT_NE(lines.back().find(",3,\"已到达终点\""), std::string::npos) << lines.back();
    int checkpointRows = 0;
    // The header goes through this loop too but holds no such text. A checkpoint event repeated on
    // a second frame would push the count past 3.
    for (const std::string& row : lines)
        checkpointRows += row.find("检查点") != std::string::npos ? 1 : 0;
    EXPECT_EQ(checkpointRows, 3);
}

// A restart is the same test again: the restarted run prints exactly what a run that never restarted
// prints, whether it comes at the first frame, mid-run, or after the first run already has its result.
TEST_F(LevelSimCommand, ARestartedRunRepeatsAFreshRunExactly) {
    const std::string pit = Write("pit.json", game::BlueprintJson::Write(fixtures::ExampleCarDesign(3)));
    // The example car wins level 1 and fails at level 3's pit, so the restart is tried on both
    // kinds of outcome.
    for (const auto& [level, design] : {std::pair{"1", example}, std::pair{"3", pit}}) {
        ASSERT_EQ(Run({"--level", level, "--design", design, "--json"}), 0) << err.str();
        const std::string fresh = out.str();
        for (const char* k : {"1", "150", "900"}) {
            ASSERT_EQ(Run({"--level", level, "--design", design, "--json", "--restart-after", k}), 0)
                << err.str();
            EXPECT_EQ(out.str(), fresh) << "level " << level << ", restart after " << k;
        }
    }
    int code = -1;
    // The comma expression runs the command in this process first and then yields its output,
    // which RunProcess never touches.
    EXPECT_EQ(RunProcess("sim --level 1 --design \"" + example + "\" --json --restart-after 90", code),
              (Run({"--level", "1", "--design", example, "--json"}), out.str()));
    EXPECT_EQ(code, 0);
    for (const char* bad : {"0", "-3", "x"})
        EXPECT_EQ(Run({"--level", "1", "--design", example, "--restart-after", bad}), 2) << bad;
}

TEST_F(LevelSimCommand, LeavesThePlayersProgressAlone) {
    // The player's game beside the sim: its own store and level choice, which the run never reaches.
    host::PreferenceStore store = host::PreferenceStore::OpenInMemory();
    host::SessionValues session;
    const game::S2Progress progress(&store);
    progress.SaveBlueprint(1, fixtures::StandardDesign());
    progress.AddEngineeringPoints(5);
    game::S2Session(&session).SetSelectedLevelId(3);
    ASSERT_EQ(Run({"--level", "1", "--design", example}), 0) << err.str();
    EXPECT_EQ(game::S2Session(&session).SelectedLevelId(), 3);
    EXPECT_EQ(progress.EngineeringPoints(), 5);
    EXPECT_EQ(progress.Stars(1), 0);
    EXPECT_EQ(progress.LoadBlueprint(1), fixtures::StandardDesign());
}

} // namespace
} // namespace app
