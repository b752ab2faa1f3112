// A whole level run through `sim --level` (frame stepper, editor scene, components, judgement, drive,
// pose write-back; frames not drawn) per fixed step, against bare Box2D stepping the same bodies,
// fixtures and joints, copied from the run's world at launch, the same number of steps with the drive's
// arithmetic inline. Both sides end with bit-identical body poses, which the summary checks. The timed
// runs go without the sim's determinism signature, as the editor's own runs do; each ends with the
// captured run's poses.
#include "app/level_sim.hpp"
#include "bench_main.hpp"
#include "bench_stats.hpp"
#include "box2d_world_copy.hpp"
#include "fixtures/reference_designs.hpp"
#include "game/build/editor/s1_build_editor_controller.hpp"
#include "game/vehicle/drive_controller.hpp"
#include "game/vehicle/vehicle_runtime.hpp"
#include "host/physics/collider_2d.hpp"
#include "host/physics/physics_world.hpp"
#include "host/scene/scene.hpp"
#include "host/time/time.hpp"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>
#include <chrono>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

/// The launched car's world and what its drive needs, read at launch, and the run's own end.
struct LevelCapture {
    bench::WorldPlan plan;
    std::size_t frameBody = 0;
    std::vector<std::size_t> wheelBodies;
    std::vector<std::size_t> tyreFixtures;
    int engineCount = 0;
    game::S0PrototypeConfig config;
    float fixedStep = 0.02f;
    long steps = 0;
    std::vector<b2Transform> finalPoses;
    std::uint32_t signature = 0;
    std::string result;
    bool mapped = true;
};

/// One level run; the frames from launch to result are timed.
struct TimedRun {
    double framesUs = 0; // the run's frames, launch to result
    double wholeUs = 0;  // the whole call: store, scene start, launch, frames
    long steps = 0;
    std::vector<b2Transform> finalPoses;
};

std::optional<TimedRun> RunTimed(const game::EditableBlueprint& design, std::int32_t level) {
    TimedRun timed;
    Clock::time_point start;
    Clock::time_point stop;
    app::LevelSimWatch watch;
    watch.signature = false;
    watch.launched = [&start](host::Scene&, const game::S1BuildEditorController&) { start = Clock::now(); };
    watch.finished = [&stop, &timed](host::Scene& scene) {
        stop = Clock::now();
        auto& physics = scene.System<host::PhysicsWorld>();
        timed.steps = physics.StepCount();
        timed.finalPoses = bench::BodyPoses(physics.EngineWorld());
    };
    app::LevelSimError error;
    const Clock::time_point begin = Clock::now();
    const auto run = app::RunLevelSim(design, level, nullptr, error, 0, &watch);
    const Clock::time_point end = Clock::now();
    if (!run || !run->launched)
        return std::nullopt;
    timed.framesUs = std::chrono::duration<double, std::micro>(stop - start).count();
    timed.wholeUs = std::chrono::duration<double, std::micro>(end - begin).count();
    return timed;
}

/// A run that copies its world at launch (the copy's flush builds the one joint still queued, which the
/// first step would build anyway) and keeps its final poses.
std::optional<LevelCapture> Capture(const game::EditableBlueprint& design, std::int32_t level) {
    LevelCapture capture;
    app::LevelSimWatch watch;
    watch.launched = [&capture](host::Scene& scene, const game::S1BuildEditorController& editor) {
        capture.plan = bench::ReadWorldPlan(scene.System<host::PhysicsWorld>().EngineWorld());
        capture.config = editor.Session().Config();
        capture.fixedStep = scene.Host().time->FixedDeltaTime();
        capture.engineCount = static_cast<int>(editor.LaunchBlueprint()->ToRuntime().engines.size());
        const game::VehicleRuntime* vehicle = editor.Runtime();
        auto bodyOf = [&capture](const void* source) {
            for (std::size_t i = 0; i < capture.plan.bodies.size(); ++i)
                if (capture.plan.bodies[i].source == source)
                    return i;
            capture.mapped = false;
            return std::size_t{0};
        };
        auto fixtureOf = [&capture](const void* source) {
            for (std::size_t i = 0; i < capture.plan.fixtures.size(); ++i)
                if (capture.plan.fixtures[i].source == source)
                    return i;
            capture.mapped = false;
            return std::size_t{0};
        };
        capture.frameBody = bodyOf(vehicle->MainBody());
        for (const game::WheelRuntime& wheel : vehicle->Wheels()) {
            capture.wheelBodies.push_back(bodyOf(wheel.body.Get()));
            capture.tyreFixtures.push_back(
                fixtureOf(static_cast<const host::Collider2D*>(wheel.collider.Get())));
        }
    };
    watch.finished = [&capture](host::Scene& scene) {
        auto& physics = scene.System<host::PhysicsWorld>();
        capture.steps = physics.StepCount();
        capture.finalPoses = bench::BodyPoses(physics.EngineWorld());
    };
    app::LevelSimError error;
    const auto run = app::RunLevelSim(design, level, nullptr, error, 0, &watch);
    if (!run || !run->launched || !capture.mapped || !capture.plan.complete)
        return std::nullopt;
    capture.signature = run->signature;
    capture.result = run->result;
    return capture;
}

/// The bare world and the drive controller's model inline: ground test, demand, ramp, torque.
class BareRun {
public:
    explicit BareRun(const LevelCapture& capture)
        : _capture(capture), _bare(bench::BuildBareWorld(capture.plan)) {
        _frame = _bare.bodies[capture.frameBody];
        for (std::size_t i = 0; i < capture.wheelBodies.size(); ++i) {
            _wheels.push_back(_bare.bodies[capture.wheelBodies[i]]);
            _tyres.push_back(_bare.fixtures[capture.tyreFixtures[i]]);
        }
        _grounded.resize(_wheels.size());
    }

    void Step() {
        if (_capture.engineCount > 0) {
            const game::S0PrototypeConfig& config = _capture.config;
            int grounded = 0;
            for (std::size_t i = 0; i < _tyres.size(); ++i) {
                _grounded[i] = bench::TouchesLayerZero(_tyres[i]);
                grounded += _grounded[i] ? 1 : 0;
            }
            const float demand = game::DriveController::Demand(_frame->GetLinearVelocity().x, config);
            _power = game::DriveController::Ramp(_power, demand, _capture.fixedStep, config);
            if (grounded > 0) {
                const float torque =
                    game::DriveController::Torque(_power, _capture.engineCount, grounded, config);
                const float perWheel = -torque / static_cast<float>(grounded);
                for (std::size_t i = 0; i < _wheels.size(); ++i)
                    if (_grounded[i])
                        _wheels[i]->ApplyTorque(perWheel, true);
            }
        }
        _bare.world->Step(_capture.fixedStep, host::PhysicsWorld::VelocityIterations,
                          host::PhysicsWorld::PositionIterations);
    }

    const b2World& World() const { return *_bare.world; }

private:
    const LevelCapture& _capture;
    bench::BareWorld _bare;
    b2Body* _frame = nullptr;
    std::vector<b2Body*> _wheels;
    std::vector<b2Fixture*> _tyres;
    std::vector<bool> _grounded;
    float _power = 0.0f;
};

/// Microseconds of the run's steps on a freshly built bare world (the building not timed).
double BareStepsUs(const LevelCapture& capture) {
    BareRun bare(capture);
    const Clock::time_point start = Clock::now();
    for (long i = 0; i < capture.steps; ++i)
        bare.Step();
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

struct LevelFigures {
    std::optional<LevelCapture> capture;
    bool samePoses = false;
    bool sameProxies = false;
    bool runsRepeat = false;
    double wholeUs = 0;
    double framesUs = 0;
    bench::Paired paired;
};

std::map<std::int32_t, LevelFigures> figures;

// Runs per sample: a level run is a few milliseconds, so a few runs make a sample well above the clock's
// grain; each sample is microseconds per fixed step.
constexpr int RunsPerSample = 4;
constexpr int Pairs = 40;

void BM_LevelRunAgainstBareBox2D(benchmark::State& state) {
    const auto level = static_cast<std::int32_t>(state.range(0));
    const game::EditableBlueprint design = fixtures::ExampleCarDesign(level);
    LevelFigures& f = figures[level];
    f.capture = Capture(design, level);
    if (!f.capture) {
        state.SkipWithError("the level run could not be copied");
        return;
    }
    const LevelCapture& capture = *f.capture;
    {
        BareRun bare(capture);
        // The copy's broad phase holds the same proxies, made in the same order, on the same bodies.
        const bench::WorldPlan copied = bench::ReadWorldPlan(bare.World());
        f.sameProxies = copied.fixtures.size() == capture.plan.fixtures.size();
        for (std::size_t i = 0; f.sameProxies && i < copied.fixtures.size(); ++i)
            f.sameProxies = copied.fixtures[i].proxyId == capture.plan.fixtures[i].proxyId &&
                            copied.fixtures[i].body == capture.plan.fixtures[i].body;
        for (long i = 0; i < capture.steps; ++i)
            bare.Step();
        f.samePoses = bench::SamePoses(bench::BodyPoses(bare.World()), capture.finalPoses);
    }
    std::vector<double> whole;
    std::vector<double> frames;
    f.runsRepeat = true;
    for (auto _ : state) {
        f.paired = bench::ComparePairedSamples(
            [&] {
                double us = 0;
                long steps = 0;
                for (int r = 0; r < RunsPerSample; ++r) {
                    const std::optional<TimedRun> run = RunTimed(design, level);
                    if (!run)
                        return 0.0;
                    f.runsRepeat &=
                        run->steps == capture.steps && bench::SamePoses(run->finalPoses, capture.finalPoses);
                    us += run->framesUs;
                    steps += run->steps;
                    whole.push_back(run->wholeUs);
                    frames.push_back(run->framesUs);
                }
                return us / static_cast<double>(steps);
            },
            [&] {
                double us = 0;
                for (int r = 0; r < RunsPerSample; ++r)
                    us += BareStepsUs(capture);
                return us / static_cast<double>(RunsPerSample * capture.steps);
            },
            Pairs);
    }
    f.wholeUs = bench::Median(whole);
    f.framesUs = bench::Median(frames);
    state.counters["ratio"] = f.paired.ratio;
    state.counters["step_us"] = f.paired.subjectUs;
    state.counters["bare_step_us"] = f.paired.baselineUs;
}
BENCHMARK(BM_LevelRunAgainstBareBox2D)->Arg(1)->Arg(4)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv) {
    return bench::Main(argc, argv, [] {
        for (const auto& [level, f] : figures) {
            if (!f.capture)
                continue;
            const LevelCapture& c = *f.capture;
            std::printf("level %d, example car: %ld fixed steps, %zu bodies, %zu fixtures, %zu joints, "
                        "result \"%s\", "
                        "signature %08X\n",
                        level, c.steps, c.plan.bodies.size(), c.plan.fixtures.size(), c.plan.joints.size(),
                        c.result.c_str(), c.signature);
            std::printf(
                "  bare copy: same proxies %s; ends with %s body poses; every timed run ends with the "
                "same poses: %s\n",
                f.sameProxies ? "yes" : "NO", f.samePoses ? "bit-identical" : "DIFFERENT",
                f.runsRepeat ? "yes" : "NO");
            std::printf("  whole sim call %.0f us (of it the run's frames %.0f us)\n", f.wholeUs, f.framesUs);
            std::printf(
                "  per fixed step: level run %.3f us, bare Box2D %.3f us, ratio %s (target <= 1.10x)\n",
                f.paired.subjectUs, f.paired.baselineUs, f.paired.RatioText().c_str());
        }
    });
}
