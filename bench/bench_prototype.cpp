// The prototype test run headless: how many simulated seconds pass per wall-clock second, and what one
// fixed step (drive, signature, physics) costs through the game and host against the same car built and
// stepped on Box2D directly, with the same drive and signature arithmetic inline.
#include "app/sim_command.hpp"
#include "bench_main.hpp"
#include "bench_stats.hpp"
#include "box2d_baseline.hpp"
#include "game/domain/s0_prototype_config.hpp"
#include "game/domain/vehicle_blueprint.hpp"
#include "game/physics/determinism_signature.hpp"
#include "game/vehicle/drive_controller.hpp"
#include "game/vehicle/prototype_vehicle_factory.hpp"
#include "game/vehicle/vehicle_runtime.hpp"
#include "host/physics/box_collider_2d.hpp"
#include "host/physics/physics_material_2d.hpp"
#include "host/physics/physics_world.hpp"
#include "host/scene/scene.hpp"
#include "host/time/time.hpp"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int RunSteps = 500; // ten simulated seconds
// Half of RunSteps, so five simulated seconds. The "after 5 s" label in TimeSteps is fixed text
// and relies on this value.
constexpr int StepsPerSample = 250;
// Both cars read this one object, so a changed setting reaches the game side and the direct side
// together.
const game::S0PrototypeConfig Config;
const game::Vec2 Spawn{2.0f, 1.3f};
// A road long enough that five seconds of driving stay on it.
constexpr float RoadCenterX = 40.0f;
// Centred on x = 40, the road runs from -10 to 90. The car spawns at x = 2 and so has 88 units
// ahead of it before the edge.
constexpr float RoadWidth = 100.0f;

// Median step time under "game" and "direct", written by TimeSteps and read by main for the
// summary.
std::map<std::string, double> medianStepUs;

// The benchmark argument, 0 to 2, is cast straight to the scenario enum, so the registration below
// has to follow that enum's values. The time covers the whole of RunPrototypeSim, including
// whatever it sets up before the first step.
void BM_PrototypeSimRealTime(benchmark::State& state) {
    const auto scenario = static_cast<game::S0Scenario>(state.range(0));
    std::uint32_t signature = 0;
    for (auto _ : state) {
        std::string error;
        const auto readout = app::RunPrototypeSim({scenario, RunSteps, false}, error);
        if (!readout) {
            state.SkipWithError(error.c_str());
            return;
        }
        signature = readout->signature;
    }
    // Total simulated time over all iterations; kIsRate divides it by the measured time. With
    // steps of 0.02 s, 10 iterations are 100 simulated seconds, and if they took 0.5 s the counter
    // reads 200.
    const double simulated = RunSteps * Config.fixedDeltaTime * static_cast<double>(state.iterations());
    state.counters["x_real_time"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
    // The signature in the label is the last iteration's, which lets two runs of the same scenario
    // be compared at a glance.
    state.SetLabel(game::ScenarioName(scenario) + " signature " + std::to_string(signature));
}
BENCHMARK(BM_PrototypeSimRealTime)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The game's car on a flat road: factory, drive controller and signature, stepped as the loop does.
class GameStep {
public:
    GameStep() {
        host::GameObject& road = _scene.CreateObject("Road");
        // The centre is half a unit down and the box one unit high, which puts the driving surface
        // at y = 0. DirectStep places its road the same way.
        road.SetLocalPosition({RoadCenterX, -0.5f, 0.0f});
        auto& collider = road.AddComponent<host::BoxCollider2D>();
        collider.SetSize({RoadWidth, 1.0f});
        collider.SetSharedMaterial(std::make_shared<host::PhysicsMaterial2D>(
            host::PhysicsMaterial2D{"Road", Config.wheelFriction, 0.0f}));
        game::VehicleRuntime& car = game::PrototypeVehicleFactory::Create(
            _scene, game::VehicleBlueprint::CreateS0Standard(), Config, Spawn);
        auto& signature = _scene.CreateObject("Signature").AddComponent<game::DeterminismSignature>();
        signature.Bind(&car);
        _signature = &signature;
        _car = &car;
        // Has to precede the first Step, which would otherwise run with the clock's default step
        // length.
        _time.SetFixedDeltaTime(Config.fixedDeltaTime);
        // Done in the constructor so that start-up work falls outside the timed loops. By the end
        // of a sample this side has run 251 fixed steps and DirectStep 250, which matters when
        // comparing their positions or hashes.
        Step(); // starts the components
    }
    void Step() { _scene.RunFixedStep(); }
    std::uint32_t Hash() const { return _signature->Hash(); }
    float FrameX() const { return _car->MainBody()->Position().x; }

private:
    // Declared before _scene, which is given its address: the clock is then built first and
    // destroyed last.
    host::Time _time;
    host::Scene _scene{"Bench", {.time = &_time}};
    game::DeterminismSignature* _signature = nullptr;
    game::VehicleRuntime* _car = nullptr;
};

// The same car with bare Box2D calls and the settings the host uses (gravity, iterations, explicit
// masses with the shapes' own inertia scaled), driven and hashed by the same arithmetic.
class DirectStep {
public:
    DirectStep() : _world(b2Vec2(0.0f, -9.81f)) {
        _world.SetContinuousPhysics(false);
        b2BodyDef roadDef;
        roadDef.position.Set(RoadCenterX, -0.5f);
        b2Body* road = _world.CreateBody(&roadDef);
        b2PolygonShape roadShape;
        // SetAsBox takes half extents, so 50 by 0.5 is the same 100 by 1 box that GameStep gives
        // its collider.
        roadShape.SetAsBox(RoadWidth * 0.5f, 0.5f);
        bench::AddFixture(*road, roadShape, Config.wheelFriction);

        const game::VehicleBlueprint blueprint = game::VehicleBlueprint::CreateS0Standard();
        b2BodyDef frameDef;
        frameDef.type = b2_dynamicBody;
        frameDef.position.Set(Spawn.x, Spawn.y);
        frameDef.linearDamping = Config.linearDrag;
        frameDef.angularDamping = Config.angularDrag;
        _frame = _world.CreateBody(&frameDef);
        // Running totals for the centre of mass: each part adds its mass and its mass times
        // position. A part of mass 2 at x = 0 and one of mass 1 at x = 3 give 3 / 3 = 1.
        float mass = 0.0f;
        b2Vec2 weighted(0.0f, 0.0f);
        for (const game::BeamData& beam : blueprint.beams) {
            // The beam's box is centred on its midpoint and rotated by the angle of b - a, all in
            // the frame's local coordinates.
            const game::Vec2 mid = (beam.a + beam.b) * 0.5f;
            b2PolygonShape shape;
            shape.SetAsBox(beam.Length() * 0.5f, Config.beamThickness * 0.5f, b2Vec2(mid.x, mid.y),
                           std::atan2(beam.b.y - beam.a.y, beam.b.x - beam.a.x));
            bench::AddFixture(*_frame, shape, Config.bodyFriction);
            mass += beam.Length() * Config.beamLinearMass;
            weighted += beam.Length() * Config.beamLinearMass * b2Vec2(mid.x, mid.y);
        }
        for (const game::EngineData& engine : blueprint.engines) {
            b2PolygonShape shape;
            shape.SetAsBox(0.31f, 0.23f, b2Vec2(engine.position.x, engine.position.y), 0.0f);
            bench::AddFixture(*_frame, shape, Config.bodyFriction);
            mass += Config.engineMass;
            weighted += Config.engineMass * b2Vec2(engine.position.x, engine.position.y);
        }
        // Comes after all frame fixtures, since adding one with density makes Box2D recompute the
        // mass. The division needs a mass above zero, so the blueprint must contain at least one
        // beam or engine with mass.
        bench::SetExplicitMass(*_frame, mass, (1.0f / mass) * weighted);
        for (const game::WheelData& w : blueprint.wheels) {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.position.Set(Spawn.x + w.position.x, Spawn.y + w.position.y);
            b2Body* wheel = _world.CreateBody(&def);
            b2CircleShape shape;
            shape.m_radius = Config.WheelRadius(w.size);
            _tyres.push_back(bench::AddFixture(*wheel, shape, Config.wheelFriction));
            bench::SetExplicitMass(*wheel, Config.WheelMass(w.size), wheel->GetLocalCenter());
            // Joins the wheel's origin, the default anchor, to the point on the frame where the
            // wheel was placed, so the hinge starts without error.
            b2RevoluteJointDef joint;
            joint.bodyA = wheel;
            joint.bodyB = _frame;
            joint.localAnchorB.Set(w.position.x, w.position.y);
            _world.CreateJoint(&joint);
            _wheels.push_back(wheel);
        }
        _engines = static_cast<int>(blueprint.engines.size());
    }

    // The order is drive, signature, physics. The hash therefore covers the state before this
    // step's movement, and the torque applied here is used by the world step at the end.
    void Step() {
        const float dt = Config.fixedDeltaTime;
        // Drive.
        int grounded = 0;
        // Grounded wheels are counted in a pass of their own because the torque each one receives
        // depends on the total.
        for (b2Fixture* tyre : _tyres)
            grounded += bench::TouchesLayerZero(tyre) ? 1 : 0;
        // _power carries over from step to step and is ramped towards the demand for the current
        // speed, also while no wheel touches the ground.
        _power = game::DriveController::Ramp(
            _power, game::DriveController::Demand(_frame->GetLinearVelocity().x, Config), dt, Config);
        // Without this test, a car in the air would lead to a division by zero in the wheel's
        // share.
        if (grounded > 0) {
            // The total is split evenly: a torque of 12 with 3 wheels down gives each -4. The
            // minus sign means clockwise, which drives the car towards +x. Wheels in the air get
            // nothing.
            const float torque = game::DriveController::Torque(_power, _engines, grounded, Config);
            for (std::size_t i = 0; i < _wheels.size(); ++i)
                if (bench::TouchesLayerZero(_tyres[i]))
                    _wheels[i]->ApplyTorque(-torque / static_cast<float>(grounded), true);
        }
        // Signature.
        const b2Vec2 p = _frame->GetPosition();
        const b2Vec2 v = _frame->GetLinearVelocity();
        // Each value is quantized and folded into the hash left by the one before, so the order of
        // the list is part of the result. The angle is converted from radians to degrees first.
        for (const float value : {p.x, p.y, _frame->GetAngle() * 57.29578f, v.x, v.y})
            _hash = game::DeterminismSignature::Fold(_hash, game::DeterminismSignature::Quantize(value));
        _world.Step(dt, 8, 3);
    }
    std::uint32_t Hash() const { return _hash; }
    float FrameX() const { return _frame->GetPosition().x; }

private:
    b2World _world;
    b2Body* _frame = nullptr;
    std::vector<b2Body*> _wheels;
    std::vector<b2Fixture*> _tyres;
    int _engines = 0;
    float _power = 0.0f;
    // Starts at the offset basis and is never reset, so the final hash depends on every step since
    // construction.
    std::uint32_t _hash = game::DeterminismSignature::OffsetBasis;
};

// Each iteration builds a fresh car untimed and times its first five seconds of steps.
template <class Run> void TimeSteps(benchmark::State& state, const char* name) {
    // One entry per iteration, each already averaged over its 250 steps: 2000 us for a sample is
    // stored as 8 us.
    std::vector<double> perStepUs;
    float frameX = 0.0f;
    for (auto _ : state) {
        state.PauseTiming();
        auto run = std::make_unique<Run>();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < StepsPerSample; ++i)
            run->Step();
        const auto stop = std::chrono::steady_clock::now();
        // Using the hash keeps the compiler from discarding the signature work as unused. It is
        // read after the second clock reading, so it adds nothing to the sample.
        benchmark::DoNotOptimize(run->Hash());
        perStepUs.push_back(std::chrono::duration<double, std::micro>(stop - start).count() / StepsPerSample);
        frameX = run->FrameX();
        state.PauseTiming();
        // Destroyed while the timer is paused, after FrameX has been read; otherwise the teardown
        // would be counted in the library's time.
        run.reset();
        state.ResumeTiming();
    }
    medianStepUs[name] = bench::Median(perStepUs);
    state.counters["median_step_us"] = medianStepUs[name];
    char label[64];
    std::snprintf(label, sizeof label, "frame x after 5 s: %.2f m", frameX);
    state.SetLabel(label);
}

void BM_FixedStepGame(benchmark::State& state) {
    TimeSteps<GameStep>(state, "game");
}
void BM_FixedStepDirectBox2D(benchmark::State& state) {
    TimeSteps<DirectStep>(state, "direct");
}
/// Microseconds per step of the first five seconds of a freshly built car (the building not timed).
template <class Run> double StepSample() {
    // Repeats the timed part of TimeSteps without a benchmark state, so that it can be passed as a
    // plain function to the paired comparison. The car is destroyed on return, after both clock
    // readings.
    auto run = std::make_unique<Run>();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < StepsPerSample; ++i)
        run->Step();
    const auto stop = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(run->Hash());
    return std::chrono::duration<double, std::micro>(stop - start).count() / StepsPerSample;
}

bench::Paired paired;

// Game and direct runs alternating: the ratio the summary reports.
void BM_FixedStepPaired(benchmark::State& state) {
    // The game is passed first, as the subject, and Box2D second, as the baseline, so the ratio
    // reads game over direct.
    for (auto _ : state)
        paired = bench::ComparePairedSamples(StepSample<GameStep>, StepSample<DirectStep>, 60);
    state.counters["ratio"] = paired.ratio;
}

BENCHMARK(BM_FixedStepDirectBox2D)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FixedStepGame)->Unit(benchmark::kMillisecond);
// A single iteration already contains the whole alternating series, so the library must not repeat
// it.
BENCHMARK(BM_FixedStepPaired)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv) {
    return bench::Main(argc, argv, [] {
        // The two lines are guarded separately, so a filter that runs just the paired benchmark
        // still prints its ratio.
        if (medianStepUs.count("game") != 0 && medianStepUs.count("direct") != 0)
            std::printf("fixed step, separate runs: game %.2f us, direct Box2D %.2f us\n",
                        medianStepUs["game"], medianStepUs["direct"]);
        if (paired.pairs > 0)
            std::printf(
                "fixed step, alternating runs: game %.2f us, direct Box2D %.2f us, overhead %s (target <= "
                "1.15x)\n",
                paired.subjectUs, paired.baselineUs, paired.RatioText().c_str());
    });
}
