// The run's diagnosis and the advice through the game's own test runs: each finding on a design that
// shows it, advice found and confirmed by the editor's run for designs that fail levels 3 and 4, the
// search in slices, and `vantorel advise` as a process.
#include "app/advise_command.hpp"
#include "app/level_sim.hpp"
#include "fixtures/diagnosis_designs.hpp"
#include "fixtures/game_process.hpp"
#include "fixtures/reference_designs.hpp"
#include "game/build/advice/advice_search.hpp"
#include "game/domain/blueprint_json.hpp"
#include "game/flow/level_build_rules.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

namespace app {
namespace {

using game::RunFindingKind;
using game::StuckCause;

game::BuildRules RulesOf(std::int32_t level) {
    // Lays the level's own rules over the default ones. The trial and the searches below all get
    // their rules here, so they judge a design by the same limits.
    return game::LevelBuildRules(game::BuildRules{}, game::S2LevelCatalog::Get(level));
}

fixtures::ReferenceDesign Reference(const std::string& name) {
    for (fixtures::ReferenceDesign& reference : fixtures::ReferenceDesigns())
        if (reference.name == name)
            return std::move(reference);
    // ADD_FAILURE and not ASSERT, because a fatal assertion cannot leave a function that returns a
    // value. The test is marked failed and goes on with a default design.
    ADD_FAILURE() << "no reference design " << name;
    return {};
}

// Runs each failing design twice, through RunLevelSim and through an off-screen TrialRun, and
// wants one and the same finding from both. Position and angle are given as ranges, so small
// changes in the physics do not break a case.
TEST(RunDiagnosisInTheGame, TellsWhatTheJudgeDoesNot) {
    struct Case {
        fixtures::ReferenceDesign design;
        RunFindingKind kind;
        StuckCause cause;
        float fromX;
        float toX;
        float minAngle; ///< of the frame when it began, absolute degrees
        float maxAngle;
    };
    const Case cases[] = {
        // Level 2: lying on its back side, yet told it stayed stable and was short of power.
        {fixtures::TallMastCar(), RunFindingKind::OnSide, StuckCause::Unknown, 12.0f, 17.0f, 90.0f, 120.0f},
        // Level 2: short of power on the slope, rolled back and judged stuck at the slope foot.
        {fixtures::HeavyLargeWheelCar(), RunFindingKind::LowPower, StuckCause::Unknown, 9.0f, 10.6f, 10.0f,
         20.0f},
        // Level 1: stuck on the jump's crest, told to add power or lose weight.
        {fixtures::CrestStraddlingCar(), RunFindingKind::Stuck, StuckCause::FrameDragging, 7.0f, 8.0f, 0.0f,
         10.0f},
        // Level 4: high-centred on the lip of the finish deck until the limit.
        {Reference("example-car-level-4"), RunFindingKind::HighCentred, StuckCause::Unknown, 39.5f, 40.5f,
         0.0f, 20.0f},
        // Level 1: the long low car sits on the jump with its rear wheel spinning.
        {Reference("long-low-car"), RunFindingKind::HighCentred, StuckCause::Unknown, 6.5f, 7.5f, 0.0f,
         10.0f},
        // Level 3: the front wheel in the pit, as the judge says too.
        {Reference("example-car-level-3"), RunFindingKind::WheelInPit, StuckCause::Unknown, 10.0f, 12.0f,
         0.0f, 90.0f},
    };
    // The ASSERTs in this loop end the whole test at the first design that cannot run, while a
    // failed EXPECT lets the remaining designs be checked; the trace names the design in either
    // case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.design.name);
        ASSERT_TRUE(c.design.drawn);
        LevelSimError error;
        const std::optional<LevelSimResult> run =
            RunLevelSim(c.design.design, c.design.level, nullptr, error);
        ASSERT_TRUE(run) << error.message;
        // The judge's verdict is untouched.
        EXPECT_FALSE(run->success);
        // The diagnosis is extra information: the result must still be the one recorded with the
        // design.
        EXPECT_EQ(run->result, c.design.result);
        const game::RunFinding& finding = run->diagnosis;
        // Compared by name so that a failure prints readable words instead of enum numbers.
        EXPECT_EQ(game::RunDiagnosis::KindName(finding.kind), game::RunDiagnosis::KindName(c.kind))
            << game::RunDiagnosis::Text(finding);
        EXPECT_EQ(game::RunDiagnosis::CauseName(finding.cause), game::RunDiagnosis::CauseName(c.cause));
        EXPECT_GE(finding.x, c.fromX);
        EXPECT_LE(finding.x, c.toX);
        // The sign of the angle is dropped, so a lean to either side counts: for the first case
        // both 100 and -100 degrees lie within 90 to 120.
        EXPECT_GE(std::fabs(finding.angle), c.minAngle);
        EXPECT_LE(std::fabs(finding.angle), c.maxAngle);
        // The finding must fall strictly inside the run, neither at its start nor at its very end.
        EXPECT_GT(finding.t, 0.0f);
        EXPECT_LT(finding.t, run->elapsed);

        // An off-screen trial tells the same.
        game::TrialHost host;
        game::TrialRun trial(host, game::S2LevelCatalog::Get(c.design.level), RulesOf(c.design.level),
                             c.design.design);
        trial.RunToEnd();
        // An exact comparison of the whole finding, with no tolerance: both ways of running must
        // reach the same numbers.
        EXPECT_EQ(trial.Result().finding, finding);
    }
}

class AdviceCommand : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep tests that run at the same time out of each
        // other's folders.
        folder = std::filesystem::temp_directory_path() /
                 ("vantorel-advice-" + std::to_string(getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::string Write(const std::string& name, const game::EditableBlueprint& design) {
        const std::filesystem::path path = folder / name;
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before anyone opens the returned path.
        std::ofstream(path, std::ios::binary) << game::BlueprintJson::Write(design);
        return path.string();
    }

    std::filesystem::path folder;
};

TEST_F(AdviceCommand, SimReportsTheDiagnosisAndTheTraceMarksIt) {
    const std::string design = Write("car.json", fixtures::ExampleCarDesign(4));
    const std::filesystem::path trace = folder / "run.csv";
    std::ostringstream out;
    std::ostringstream err;
    // The status is 0 although the car does not finish the level: it tells that the simulation
    // ran, and the verdict is read from the JSON.
    ASSERT_EQ(RunLevelSimCommand({"--level", "4", "--design", design, "--json", "--trace", trace.string()},
                                 out, err),
              0)
        << err.str();
    const std::string json = out.str();
    EXPECT_NE(json.find("\"result\":\"规定时间内未到达终点，尝试增加动力或减轻重量\""), std::string::npos)
        << json;
    // Cut off after the decimal point, so any x from 40 up to just below 41 passes.
    EXPECT_NE(json.find("\"diagnosis\":{\"kind\":\"highCentred\",\"cause\":\"unknown\",\"x\":40."),
              std::string::npos)
        << json;
    const std::string csv = fixtures::ReadText(trace);
    // The closing newline pins the kind as the last field of its row, right after the quoted
    // message. The two literals are joined into one string.
    EXPECT_NE(csv.find(",\"底盘搁浅：x = 40.1 m "
                       "处车架架在路面上，车轮悬空或打滑，尝试提高车架或使用大轮\",highCentred\n"),
              std::string::npos);
}

TEST(AdviceSearch, FindsConfirmedAdviceForCarsThatFailLevelsThreeAndFour) {
    // The level stands beside the design since it need not be the one from the diagnosis cases:
    // the crest car and the long low car fail on level 1 there and are tried on levels 3 and 4
    // here.
    const std::pair<fixtures::ReferenceDesign, std::int32_t> failing[] = {
        {Reference("example-car-level-3"), 3},
        {Reference("example-car-level-4"), 4},
        {fixtures::CrestStraddlingCar(), 3},
        {Reference("long-low-car"), 4},
    };
    for (const auto& [reference, level] : failing) {
        SCOPED_TRACE(reference.name + " on level " + std::to_string(level));
        game::AdviceSearch search(game::S2LevelCatalog::Get(level), RulesOf(level), reference.design);
        search.RunToEnd();
        // The base is the run of the unchanged design. It has to exist and fail, or there would be
        // nothing to advise.
        ASSERT_TRUE(search.Base());
        EXPECT_FALSE(search.Base()->result.success);
        const std::optional<game::AdviceTrial> best = search.Best();
        ASSERT_TRUE(best) << "no advice after " << search.Tried().size() << " tries";
        EXPECT_TRUE(best->result.success);
        EXPECT_LE(best->edits.size(), 2u);
        // No smaller change wins, and no change of the same size wins with more stars.
        for (const game::AdviceTrial& trial : search.Tried()) {
            // Failed tries do not compete with the best one, however few edits they have.
            if (!trial.result.success)
                continue;
            EXPECT_GE(trial.edits.size(), best->edits.size());
            // Fewer edits come first, then more stars. If the best has one edit and two stars, a
            // pass with two edits and three stars is fine, but a pass with one edit and three
            // stars fails here. Equal stars are allowed.
            EXPECT_TRUE(trial.edits.size() > best->edits.size() || trial.result.stars <= best->result.stars);
        }
        // The editor's own run of the suggested design ends exactly as the trial did.
        LevelSimError error;
        const std::optional<LevelSimResult> check = RunLevelSim(best->design, level, nullptr, error);
        ASSERT_TRUE(check) << error.message;
        EXPECT_TRUE(check->success);
        EXPECT_EQ(check->stars, best->result.stars);
        // Equal to the last bit, not merely near: the advice promises a time, and the same design
        // must give it again.
        EXPECT_EQ(check->elapsed, best->result.elapsed);
        const std::string text = game::AdviceSearch::SuggestionText(*best);
        // A search backwards from position 0 can match only there, so this asks whether the text
        // starts with the prefix.
        EXPECT_EQ(text.rfind("试过：", 0), 0u) << text;
        EXPECT_NE(text.find("→ 通过，用时 "), std::string::npos) << text;
    }
}

// Takes one undivided search as the yardstick, repeats it in short slices and compares every try,
// then cancels a third search after its first slice.
TEST(AdviceSearch, SlicesAddUpToTheWholeSearchAndCancellingStopsIt) {
    const game::EditableBlueprint car = fixtures::ExampleCarDesign(4);
    const game::S2LevelDefinition& level = game::S2LevelCatalog::Get(4);
    game::AdviceSearch whole(level, RulesOf(4), car);
    whole.RunToEnd();

    game::AdviceSearch sliced(level, RulesOf(4), car);
    int slices = 0;
    int lastTried = 0;
    // Advance gives true once the search is over, so the loop counts only the slices that left
    // work to do.
    while (!sliced.Advance(std::chrono::microseconds(500))) {
        ++slices;
        EXPECT_GE(sliced.Progress().tried, lastTried);
        lastTried = sliced.Progress().tried;
        // Ends the test instead of looping forever if the search never reports its end.
        ASSERT_LT(slices, 100000);
    }
    // Shows that the work really was divided; a search that ignored its time budget would finish
    // in the first call.
    EXPECT_GT(slices, 10);
    // Must be fatal: the loop below indexes both lists by the length of the whole search's list.
    ASSERT_EQ(sliced.Tried().size(), whole.Tried().size());
    for (std::size_t i = 0; i < whole.Tried().size(); ++i) {
        // The order of the tries counts as well as their content, so the slicing may not change
        // what is tried next.
        EXPECT_EQ(sliced.Tried()[i].edits, whole.Tried()[i].edits);
        EXPECT_EQ(sliced.Tried()[i].result.result, whole.Tried()[i].result.result);
        EXPECT_EQ(sliced.Tried()[i].result.elapsed, whole.Tried()[i].result.elapsed);
    }
    ASSERT_TRUE(whole.Best());
    EXPECT_EQ(sliced.Best()->edits, whole.Best()->edits);
    EXPECT_TRUE(sliced.Progress().done);

    game::AdviceSearch cancelled(level, RulesOf(4), car);
    cancelled.Advance(std::chrono::microseconds(500));
    cancelled.Cancel();
    EXPECT_TRUE(cancelled.Done());
    EXPECT_TRUE(cancelled.Progress().cancelled);
    // A cancelled search reports itself finished, so a caller looping on Advance as above stops.
    // The larger budget must not start it again.
    EXPECT_TRUE(cancelled.Advance(std::chrono::milliseconds(50)));
    EXPECT_LT(cancelled.Tried().size(), whole.Tried().size());
}

// Exit statuses are the contract here: 0 when advice was found, 1 when the search ended without
// any, 2 when the request itself is refused.
TEST_F(AdviceCommand, TheBinaryAdvisesWritesTheBestDesignAndSaysWhenThereIsNone) {
    const std::string car = Write("car.json", fixtures::ExampleCarDesign(4));
    const std::filesystem::path best = folder / "best.json";
    const std::filesystem::path report = folder / "report.txt";
    // The paths are quoted within the command line so that a space in the temporary folder's name
    // does not split them.
    ASSERT_EQ(fixtures::RunGame("advise --level 4 --design \"" + car + "\" --out \"" + best.string() + "\"",
                                fixtures::OutputTo(report)),
              0)
        << fixtures::ReadText(report);
    const std::string text = fixtures::ReadText(report);
    EXPECT_NE(text.find("tried 把后轮换成大轮 → 通过，用时 "), std::string::npos) << text;
    // The leading newline ties the word to the start of a line in the report.
    EXPECT_NE(text.find("\nbest 试过："), std::string::npos) << text;
    EXPECT_NE(text.find("\nverified "), std::string::npos) << text;
    // The written design wins the level in the game's own run.
    const game::BlueprintReadResult read = game::BlueprintJson::Read(fixtures::ReadText(best));
    ASSERT_TRUE(read) << read.error;
    LevelSimError error;
    const std::optional<LevelSimResult> run = RunLevelSim(*read.blueprint, 4, nullptr, error);
    ASSERT_TRUE(run) << error.message;
    EXPECT_TRUE(run->success);

    std::ostringstream out;
    std::ostringstream err;
    // The same car in this process, limited to one edit: advice is still found, in line with the
    // single wheel change the report lists as passing.
    ASSERT_EQ(RunAdviseCommand({"--level", "4", "--design", car, "--json", "--max-edits", "1"}, out, err), 0);
    EXPECT_NE(out.str().find("\"found\":true"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("\"verified\":true"), std::string::npos) << out.str();

    // A car with no engine cannot launch, and no change of one or two edits gives it one.
    game::EditableBlueprint engineless = fixtures::ExampleCarDesign(1);
    engineless.engines.clear();
    const std::string stuck = Write("engineless.json", engineless);
    EXPECT_EQ(fixtures::RunGame("advise --level 1 --design \"" + stuck + "\" --out \"" +
                                (folder / "none.json").string() + "\""),
              1);
    // With no advice there must be no file either, so a script cannot pick up a design that does
    // not exist.
    EXPECT_FALSE(std::filesystem::exists(folder / "none.json"));

    // One request each for a missing design, a missing level, too many edits, an unknown level, an
    // absent file and an unknown flag. Status 2 keeps them apart from a search that found nothing.
    for (const std::string& args :
         std::vector<std::string>{"advise --level 4", "advise --design \"" + car + "\"",
                                  "advise --level 4 --design \"" + car + "\" --max-edits 3",
                                  "advise --level 7 --design \"" + car + "\"",
                                  "advise --level 4 --design \"" + (folder / "absent.json").string() + "\"",
                                  "advise --level 4 --design \"" + car + "\" --colour"})
        EXPECT_EQ(fixtures::RunGame(args), 2) << args;
}

} // namespace
} // namespace app
