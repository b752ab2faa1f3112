// `vantorel sim`: parsing, the headless prototype run on the frame stepper, and the readout it prints.
#include "app/sim_command.hpp"

#include "app/command_args.hpp"
#include "app/level_sim.hpp"
#include "app/prototype_scene.hpp"
#include "game/domain/text_format.hpp"
#include "game/level/s0_scene_controller.hpp"
#include "game/physics/determinism_signature.hpp"
#include "game/vehicle/drive_controller.hpp"
#include "game/vehicle/vehicle_runtime.hpp"
#include "host/input/input_script.hpp"
#include "host/log/log.hpp"
#include "host/platform/null_platform.hpp"
#include "host/resources/resources.hpp"
#include "host/runtime/frame_stepper.hpp"

#include <algorithm>
#include <cstdio>

namespace app {

using game::Format;

namespace {

// Runs the prototype scene without a screen for a set number of fixed steps, then prints the car's
// final state and a signature of the run. RunSimCommand hands level runs to their own command and
// otherwise passes the parsed options to RunPrototypeSim, whose readout PrintSimReadout formats.
// The run builds its own log, loader, platform and stepper, and steps whole frames until a
// signature component has counted the steps. Only after that are the vehicle's values read.
constexpr int MaximumSteps = 100000000;

} // namespace

SimOptionsResult ParseSimOptions(const std::vector<std::string>& args) {
    SimOptions options;
    // Both flags are required but may come in any order, so these remember what was seen until the
    // loop is done.
    bool haveScenario = false;
    bool haveSteps = false;
    auto fail = [](std::string message) { return SimOptionsResult{std::nullopt, std::move(message)}; };
    CommandArgs walk(args);
    while (walk.Next()) {
        const std::string& flag = walk.Flag();
        if (flag == "--prototype") {
            const std::optional<std::string> value = walk.TakeValue();
            // A missing value and an unknown name both end as an empty scenario and share one
            // message.
            const std::optional<game::S0Scenario> scenario = value ? ParseScenario(*value) : std::nullopt;
            if (!scenario)
                return fail("--prototype needs a scenario: Flat, Slope or Pit");
            options.scenario = *scenario;
            haveScenario = true;
        } else if (flag == "--steps") {
            const std::optional<std::int32_t> steps = walk.TakeNumber(1, MaximumSteps);
            if (!steps)
                return fail("--steps needs a whole number from 1 to " + std::to_string(MaximumSteps));
            options.steps = *steps;
            haveSteps = true;
        } else if (flag == "--json") {
            options.json = true;
        } else if (flag == "--restart-after") {
            const std::optional<std::int32_t> frames = walk.TakeNumber(1, MaximumSteps);
            if (!frames)
                return fail("--restart-after needs a number of frames from 1 to " +
                            std::to_string(MaximumSteps));
            options.restartAfter = *frames;
        } else {
            return fail("unknown argument: " + flag);
        }
    }
    if (!haveScenario)
        return fail("missing --prototype SCENARIO (Flat, Slope or Pit)");
    if (!haveSteps)
        return fail("missing --steps N");
    return SimOptionsResult{options, {}};
}

std::optional<SimReadout> RunPrototypeSim(const SimOptions& options, std::string& error) {
    // The game's own frames on a platform with no screen: nothing drawn feeds back into the
    // simulation, so this is the run the windowed scene shows, at a fraction of the cost.
    std::string logged;
    // The log lines are kept to explain a run that stops early; a successful run does not print
    // them. The string is declared before the log, whose callback refers to it.
    host::Log log([&logged](std::string_view line) { logged.append(line).append("\n"); });
    host::Resources resources;
    host::SceneLoader scenes;
    const game::S0Scenario scenario = options.scenario;
    scenes.Register(PrototypeSceneName,
                    [scenario](host::Scene& scene) { BuildPrototypeScene(scene, scenario); });
    host::NullPlatform platform;
    host::FrameStepper stepper(platform, scenes, log, resources);
    // The restart is the player's: R goes down in frame K (after K frames) and up in the next.
    host::InputScript script;
    // Zero or less means no restart. The parser accepts only numbers from 1 up, so a flag cannot
    // ask for a restart after zero frames.
    const bool restarts = options.restartAfter > 0;
    if (restarts) {
        script.Add(options.restartAfter,
                   host::InputEvent::KeyEvent(host::InputEvent::Kind::KeyDown, host::Key::R));
        script.Add(options.restartAfter + 1,
                   host::InputEvent::KeyEvent(host::InputEvent::Kind::KeyUp, host::Key::R));
        stepper.SetInputScript(&script);
    }
    stepper.Start(PrototypeSceneName);

    // BuildPrototypeScene makes one controller; if there were more, the last one visited would be
    // kept.
    host::Ref<game::S0SceneController> controller;
    stepper.CurrentScene()->ForEach<game::S0SceneController>(
        [&controller](game::S0SceneController& c) { controller = &c; });
    if (!controller) {
        error = "the prototype scene has no controller";
        return std::nullopt;
    }
    // The scene's signature carries on over a restart; the restarted run gets a fresh one of its own,
    // bound right after R, so its readout compares with a run that never restarted.
    host::Ref<game::DeterminismSignature> runSignature;
    // With a restart asked for, this is null until the new signature is bound. The count then
    // stays at zero, so frames before the restart do not count: 100 steps with a restart after 60
    // frames means 100 steps of the restarted run.
    auto signatureOfTheRun = [&]() -> game::DeterminismSignature* {
        if (restarts)
            return runSignature.Get();
        return controller ? controller->Signature() : nullptr;
    };
    auto fixedFrames = [&]() {
        const game::DeterminismSignature* signature = signatureOfTheRun();
        return signature != nullptr ? signature->FixedFrames() : 0;
    };

    // A 1/60 s frame runs at most one 0.02 s step, so stopping after the frame that reaches the count
    // lands on it exactly. The frame limit only guards against a scene that never steps.
    const long frameLimit = 4L * options.steps + 120 + options.restartAfter;
    // As an example, 600 steps last 12 s, which is 720 frames of 1/60 s, while the limit without a
    // restart is 4 * 600 + 120 = 2520. At the largest step and restart values the limit is
    // 500000120, which still fits a 32-bit long.
    while (fixedFrames() < options.steps) {
        // A controller that is gone or disabled ends the run at once instead of using up the frame
        // limit, and the collected log goes into the message.
        if (stepper.FrameIndex() >= frameLimit || !controller || !controller->Enabled()) {
            error = "the prototype run stopped before " + std::to_string(options.steps) + " steps" +
                    (logged.empty() ? std::string() : ": " + logged);
            return std::nullopt;
        }
        // Kept from before the frame, so that a restart can be recognised by a different vehicle
        // afterwards.
        const host::Ref<game::VehicleRuntime> before = controller->Vehicle();
        stepper.Step(host::FrameDrawing::Skip);
        // True for one frame only: with a restart after 60 frames, R goes down in frame 60, and
        // the index is 61 once that frame has run. A missing or unchanged vehicle at this point
        // means the key had no effect.
        if (restarts && stepper.FrameIndex() == options.restartAfter + 1) {
            game::VehicleRuntime* restarted = controller ? controller->Vehicle() : nullptr;
            if (restarted == nullptr || before.Get() == restarted) {
                error = "the prototype scene did not restart after " + std::to_string(options.restartAfter) +
                        " frames";
                return std::nullopt;
            }
            // The component is added between frames, once the new vehicle exists, and from here on
            // the loop counts by it.
            game::DeterminismSignature& signature = stepper.CurrentScene()
                                                        ->CreateObject("Restarted Run Signature")
                                                        .AddComponent<game::DeterminismSignature>();
            signature.Bind(restarted);
            runSignature = &signature;
        }
    }

    const game::VehicleRuntime* vehicle = controller->Vehicle();
    const game::DeterminismSignature* signature = signatureOfTheRun();
    if (vehicle == nullptr || signature == nullptr || vehicle->MainBody() == nullptr) {
        error = "the prototype scene has no vehicle";
        return std::nullopt;
    }
    // The loop only ensures that the count was reached. A run that went past it is refused, so a
    // readout is for exactly the steps asked for.
    if (signature->FixedFrames() != options.steps) {
        error = "the prototype run overshot: " + std::to_string(signature->FixedFrames()) + " steps";
        return std::nullopt;
    }
    SimReadout readout;
    readout.scenario = options.scenario;
    const host::Rigidbody2D& body = *vehicle->MainBody();
    readout.positionX = body.Position().x;
    readout.positionY = body.Position().y;
    readout.speed = body.LinearVelocity().Length();
    // Without a drive, power, torque and grounded wheels keep the initial values of the readout.
    if (const game::DriveController* drive = vehicle->Drive()) {
        readout.power = drive->PowerRatio();
        readout.torque = drive->LastAppliedTorque();
        readout.groundedWheels = drive->GroundedWheelCount();
    }
    readout.wheels = static_cast<int>(vehicle->Wheels().size());
    readout.totalMass = vehicle->TotalMass();
    readout.fixedFrames = signature->FixedFrames();
    readout.signature = signature->Hash();
    return readout;
}

// Both forms carry the same values, but power differs: a ratio of 0.256 is 0.2560 in the JSON and
// a whole percentage in the text. The signature is padded to eight hex digits and quoted in the
// JSON, so its leading zeros survive.
void PrintSimReadout(const SimReadout& r, bool json, std::ostream& out) {
    const std::string name = game::ScenarioName(r.scenario);
    if (json) {
        out << "{\"scenario\":\"" << name << "\",\"position\":{\"x\":" << Format("{0:F3}", {r.positionX})
            << ",\"y\":" << Format("{0:F3}", {r.positionY}) << "},\"speed\":" << Format("{0:F3}", {r.speed})
            << ",\"power\":" << Format("{0:F4}", {r.power}) << ",\"torque\":" << Format("{0:F2}", {r.torque})
            << ",\"groundedWheels\":" << r.groundedWheels << ",\"wheels\":" << r.wheels
            << ",\"totalMass\":" << Format("{0:F2}", {r.totalMass}) << ",\"fixedFrames\":" << r.fixedFrames
            << ",\"signature\":\"" << Format("{0:X8}", {r.signature}) << "\"}\n";
        return;
    }
    out << "scenario " << name << "\n"
        << "position " << Format("{0:F3}", {r.positionX}) << ", " << Format("{0:F3}", {r.positionY}) << "\n"
        << "speed " << Format("{0:F3}", {r.speed}) << "\n"
        << "power " << Format("{0:P0}", {r.power}) << "\n"
        << "torque " << Format("{0:F2}", {r.torque}) << "\n"
        << "grounded " << r.groundedWheels << "/" << r.wheels << "\n"
        << "mass " << Format("{0:F2}", {r.totalMass}) << "\n"
        << "fixedFrames " << r.fixedFrames << "\n"
        << "signature " << Format("{0:X8}", {r.signature}) << "\n";
}

// A --level anywhere among the words sends all of them, unparsed, to the level command. Otherwise
// bad arguments return 2 with the usage, a run that fails returns 1, and a printed readout returns
// 0.
int RunSimCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // A level run is its own mode of the tool.
    if (std::find(args.begin(), args.end(), "--level") != args.end())
        return RunLevelSimCommand(args, out, err);
    const SimOptionsResult parsed = ParseSimOptions(args);
    if (!parsed.options) {
        err << "vantorel sim: " << parsed.error << "\n"
            << "usage: vantorel sim --prototype Flat|Slope|Pit --steps N [--json] [--restart-after K]\n";
        return 2;
    }
    std::string error;
    const std::optional<SimReadout> readout = RunPrototypeSim(*parsed.options, error);
    if (!readout) {
        err << "vantorel sim: " << error << "\n";
        return 1;
    }
    PrintSimReadout(*readout, parsed.options->json, out);
    return 0;
}

} // namespace app
