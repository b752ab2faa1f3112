// `vantorel sim`: argument errors, the printed readout after exactly N steps, a restarted run that
// prints what a fresh one does, and the same signature from separate processes.
#include "app/prototype_scene.hpp"
#include "app/sim_command.hpp"
#include "game/level/s0_scene_controller.hpp"
#include "game/physics/determinism_signature.hpp"
#include "host/runtime/runtime.hpp"
#include "host/sdl/sdl_platforms.hpp"

#include <array>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace app {
namespace {

// Checks that a simulated run depends on nothing but its scenario and its number of fixed steps.
// The command is called as a function with string streams, then compared with the same scene
// driven by the rendering loop, and at last started as separate processes. The signature ties
// these together: equal runs must give equal hashes, and one value is written out for Flat at 250
// steps, so a change in the physics shows there. Steps and frames are different counts, with 250
// steps taking 300 frames. The last test covers how the scene picks its scenario from its
// arguments.
TEST(SimCommand, BadArgumentsExitWithTwoAndAMessage) {
    // Scenario names are matched with their case, so `flat` is refused. A count has to be a whole
    // number from 1 up with nothing after it, which rules out `12x` and `3.5`, and 99999999999999
    // is too large for a 32-bit integer.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"--prototype", "Flat"},
        {"--steps", "10"},
        {"--prototype", "flat", "--steps", "10"},
        {"--prototype", "Hills", "--steps", "10"},
        {"--prototype"},
        {"--prototype", "Flat", "--steps"},
        {"--prototype", "Flat", "--steps", "0"},
        {"--prototype", "Flat", "--steps", "-5"},
        {"--prototype", "Flat", "--steps", "12x"},
        {"--prototype", "Flat", "--steps", "99999999999999"},
        {"--prototype", "Flat", "--steps", "10", "--fast"},
        {"--prototype", "Flat", "--steps", "10", "--restart-after"},
        {"--prototype", "Flat", "--steps", "10", "--restart-after", "0"},
        {"--prototype", "Flat", "--steps", "10", "--restart-after", "3.5"},
    };
    for (const auto& args : cases) {
        std::ostringstream out, err;
        std::string joined;
        for (const auto& a : args)
            joined += a + " ";
        EXPECT_EQ(RunSimCommand(args, out, err), 2) << joined;
        // Whoever pipes the output onward gets nothing that could be taken for a readout.
        EXPECT_TRUE(out.str().empty()) << joined;
        EXPECT_NE(err.str().find("vantorel sim: "), std::string::npos) << joined;
        EXPECT_NE(
            err.str().find(
                "usage: vantorel sim --prototype Flat|Slope|Pit --steps N [--json] [--restart-after K]"),
            std::string::npos)
            << joined;
    }
}

TEST(SimCommand, PrintsTheReadoutAfterExactlyTheGivenSteps) {
    std::ostringstream out, err;
    ASSERT_EQ(RunSimCommand({"--prototype", "Flat", "--steps", "250"}, out, err), 0) << err.str();
    const std::string text = out.str();
    // The line end in each text pins the whole value: `fixedFrames 250` alone would also be found
    // in `fixedFrames 2500`.
    for (const char* line : {"scenario Flat\n", "grounded 2/2\n", "mass 31.07\n", "fixedFrames 250\n",
                             "signature F49002F7\n"}) // the golden of the determinism test
        EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
    for (const char* key : {"position ", "speed ", "power ", "torque "})
        EXPECT_NE(text.find(key), std::string::npos) << key;

    std::ostringstream json, jsonErr;
    // The options come in another order here, which must not matter. It is also a second run in
    // the same process, so the equal signature shows that the first one left nothing behind.
    ASSERT_EQ(RunSimCommand({"--json", "--steps", "250", "--prototype", "Flat"}, json, jsonErr), 0);
    EXPECT_EQ(json.str().front(), '{');
    for (const char* field : {"\"scenario\":\"Flat\"", "\"fixedFrames\":250", "\"signature\":\"F49002F7\"",
                              "\"groundedWheels\":2", "\"wheels\":2", "\"totalMass\":31.07"})
        EXPECT_NE(json.str().find(field), std::string::npos) << field << " in " << json.str();
}

TEST(SimCommand, ARestartAfterKFramesPrintsWhatARunWithoutOnePrints) {
    // 250 steps take 300 frames: K = 1 restarts before the first car has moved much, K = 150 mid-run
    // with the car driving, K = 400 after the first run has gone past its own 250 steps.
    for (const char* scenario : {"Flat", "Pit"}) {
        std::ostringstream plain, plainErr;
        ASSERT_EQ(RunSimCommand({"--prototype", scenario, "--steps", "250", "--json"}, plain, plainErr), 0)
            << plainErr.str();
        for (const char* frames : {"1", "150", "400"}) {
            std::ostringstream out, err;
            ASSERT_EQ(RunSimCommand(
                          {"--prototype", scenario, "--steps", "250", "--json", "--restart-after", frames},
                          out, err),
                      0)
                << err.str();
            // The whole output is compared, so the restart has to begin the step count anew. At K
            // = 150 about 125 steps are done; if they were carried over, the new car would stop
            // after 125 more and print another readout.
            EXPECT_EQ(out.str(), plain.str()) << scenario << ", restart after " << frames << " frames";
        }
    }
}

TEST(SimCommand, StepCountsThatEndMidFrameStillLandExactly) {
    // A loop that looked at the count only between frames would overshoot whenever a frame ran
    // several steps.
    for (int steps : {1, 2, 3, 7}) {
        std::string error;
        const std::optional<SimReadout> readout =
            RunPrototypeSim({game::S0Scenario::Pit, steps, false}, error);
        ASSERT_TRUE(readout) << error;
        EXPECT_EQ(readout->fixedFrames, steps);
    }
}

TEST(SimCommand, MatchesTheSceneRunThroughTheRenderingLoop) {
    std::string error;
    const std::optional<SimReadout> sim = RunPrototypeSim({game::S0Scenario::Slope, 180, false}, error);
    ASSERT_TRUE(sim) << error;

    std::unique_ptr<host::Platform> platform = host::CreateHeadlessPlatform({320, 180}, error);
    ASSERT_TRUE(platform) << error;
    host::SceneLoader scenes;
    scenes.Register(PrototypeSceneName,
                    [](host::Scene& s) { BuildPrototypeScene(s, game::S0Scenario::Slope); });
    // The log gets a function that drops each message, which keeps the test's output quiet.
    host::Log quiet{[](std::string_view) {}};
    host::Resources resources{{}};
    host::Runtime runtime(*platform, scenes, quiet, resources);
    ASSERT_TRUE(runtime.Start(PrototypeSceneName));
    game::S0SceneController* controller = nullptr;
    // The scene goes on owning the controller, so the pointer is good only while the runtime and
    // this scene live.
    runtime.CurrentScene()->ForEach<game::S0SceneController>(
        [&](game::S0SceneController& c) { controller = &c; });
    ASSERT_NE(controller, nullptr);
    // The signature can still be null in the first frames, so that is tested before its count is
    // read. The assertion ends the test if the runtime stops, where the loop would otherwise never
    // finish.
    while (controller->Signature() == nullptr || controller->Signature()->FixedFrames() < 180)
        ASSERT_TRUE(runtime.RunFrame());
    // The loop ends at 180 or more. The count must be exactly 180, since hashes over different
    // numbers of steps cannot be compared.
    EXPECT_EQ(controller->Signature()->FixedFrames(), 180);
    EXPECT_EQ(controller->Signature()->Hash(), sim->signature) << "drawing must not feed back into the run";
}

// Runs the command through the shell and returns its standard output; standard error is not
// caught. `status` receives the raw wait status, or -1 if the pipe could not be opened. Only 0 can
// be compared directly, other exit codes need the wait macros.
std::string RunProcess(const std::string& command, int& status) {
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        status = -1;
        return output;
    }
    std::array<char, 256> buffer{};
    // Reads to the end before closing, since a child still writing to a closed pipe could be
    // killed. Lines longer than the buffer arrive in pieces and are joined again.
    while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr)
        output += buffer.data();
    status = ::pclose(pipe);
    return output;
}

TEST(SimCommand, TwoProcessesPrintTheSameSignature) {
    const std::string command = std::string("\"") + VANTOREL_BINARY + "\" sim --prototype Slope --steps 400";
    const std::string restarted = command + " --restart-after 90";
    int firstStatus = 0, secondStatus = 0;
    const std::string first = RunProcess(command, firstStatus);
    const std::string second = RunProcess(command, secondStatus);
    ASSERT_EQ(firstStatus, 0) << first;
    ASSERT_EQ(secondStatus, 0) << second;
    EXPECT_NE(first.find("fixedFrames 400\n"), std::string::npos) << first;
    // Keeps the comparison below from passing on two equal outputs that hold no signature.
    EXPECT_NE(first.find("signature "), std::string::npos) << first;
    EXPECT_EQ(first, second);
    int restartedStatus = 0;
    EXPECT_EQ(RunProcess(restarted, restartedStatus), first) << "a restarted run in another process";
    EXPECT_EQ(restartedStatus, 0);

    int badStatus = 0;
    RunProcess(std::string("\"") + VANTOREL_BINARY + "\" sim --prototype Nowhere --steps 1 2>/dev/null",
               badStatus);
    // Exit code 2 is not 2 in the raw status (on Linux it is 512), so it is unpacked, after making
    // sure that the process ended by itself and not by a signal.
    EXPECT_TRUE(WIFEXITED(badStatus));
    EXPECT_EQ(WEXITSTATUS(badStatus), 2);
}

TEST(PrototypeScene, ScenarioFlagIsFlatByDefaultAndRejectsUnknownNames) {
    // Each successful call starts from a value other than the expected one, Pit to Flat to Slope
    // to Pit, so a call that left `scenario` untouched would be noticed.
    game::S0Scenario scenario = game::S0Scenario::Pit;
    std::string error;
    EXPECT_TRUE(ScenarioFromSceneArgs({}, scenario, error));
    EXPECT_EQ(scenario, game::S0Scenario::Flat);
    EXPECT_TRUE(ScenarioFromSceneArgs({{"--scenario", "Slope"}}, scenario, error));
    EXPECT_EQ(scenario, game::S0Scenario::Slope);
    // An option the scene does not know is passed over and does not hide the one after it.
    EXPECT_TRUE(ScenarioFromSceneArgs({{"--other", "x"}, {"--scenario", "Pit"}}, scenario, error));
    EXPECT_EQ(scenario, game::S0Scenario::Pit);
    EXPECT_FALSE(ScenarioFromSceneArgs({{"--scenario", "Moon"}}, scenario, error));
    EXPECT_NE(error.find("Moon"), std::string::npos);
}

} // namespace
} // namespace app
