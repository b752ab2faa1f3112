// The flags of the tools that run a design on a level: what advise and sim read, and the first fault each
// refuses with.
#include "app/advise_command.hpp"
#include "app/level_sim.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace app {
namespace {

// Both parsers return an optional options value beside an error text, so each ASSERT stops the
// test before an empty one is dereferenced and prints the parser's own reason. The two argument
// lists put the common flags in different orders, so neither parser may depend on position.
TEST(LevelDesignFlags, AdviseAndSimReadTheCommonFlagsAndTheirOwn) {
    const AdviseOptionsResult advise = ParseAdviseOptions(
        {"--json", "--level", "4", "--design", "car.json", "--out", "best.json", "--max-edits", "1"});
    ASSERT_TRUE(advise.options) << advise.error;
    EXPECT_EQ(advise.options->level, 4);
    EXPECT_EQ(advise.options->design, "car.json");
    EXPECT_TRUE(advise.options->json);
    EXPECT_EQ(advise.options->out, "best.json");
    EXPECT_EQ(advise.options->maxEdits, 1);

    const LevelSimOptionsResult sim = ParseLevelSimOptions(
        {"--design", "car.json", "--level", "-3", "--trace", "run.csv", "--restart-after", "5"});
    ASSERT_TRUE(sim.options) << sim.error;
    // The value begins with a dash, yet it is taken as the number after --level and not as another
    // flag.
    EXPECT_EQ(sim.options->level, -3) << "whether a level exists is the run's question";
    EXPECT_EQ(sim.options->design, "car.json");
    EXPECT_FALSE(sim.options->json);
    EXPECT_EQ(sim.options->trace, "run.csv");
    EXPECT_EQ(sim.options->restartAfter, 5);
}

TEST(LevelDesignFlags, TheFirstFaultIsTold) {
    struct Case {
        std::vector<std::string> args;
        std::string advise;
        std::string sim;
    };
    // Each row pairs one argument list with the error of each parser. They differ where a flag
    // belongs to one tool: for --max-edits 3, advise knows the flag and refuses the value, while
    // sim refuses the name. The last row holds two faults, an unknown flag and a --level without
    // its value, and the earlier one must be told.
    const std::vector<Case> cases = {
        {{"--design", "a.json"}, "missing --level N", "missing --level N"},
        {{"--level", "1"}, "missing --design FILE", "missing --design FILE"},
        {{"--level", "x1", "--design", "a.json"},
         "--level needs a level number",
         "--level needs a level number"},
        {{"--level", "1", "--design"}, "--design needs a design file", "--design needs a design file"},
        {{"--level", "1", "--design", "a.json", "--max-edits", "3"},
         "--max-edits needs 1 or 2",
         "unknown argument: --max-edits"},
        {{"--level", "1", "--design", "a.json", "--trace"},
         "unknown argument: --trace",
         "--trace needs a file to write"},
        {{"--level", "1", "--design", "a.json", "--out"},
         "--out needs a file to write",
         "unknown argument: --out"},
        {{"--bogus", "--level"}, "unknown argument: --bogus", "unknown argument: --bogus"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseAdviseOptions(c.args).error, c.advise) << c.advise;
        EXPECT_EQ(ParseLevelSimOptions(c.args).error, c.sim) << c.sim;
    }
    // Zero lies just under the lower bound, so this pins the range check as well as the message.
    EXPECT_EQ(ParseLevelSimOptions({"--level", "1", "--design", "a.json", "--restart-after", "0"}).error,
              "--restart-after needs a number of frames from 1 to 36000");
}

} // namespace
} // namespace app
