// Cost of a fixed step through the host's physics (scene dispatch, components, queued builds, teleport
// checks, pose write-back) against the same vehicle and road built and stepped on Box2D directly.
// The vehicle: a frame body of 60 box colliders on 6 hinged, driven wheels over 12 static boxes.
#include "bench_main.hpp"
#include "bench_stats.hpp"
#include "box2d_baseline.hpp"
#include "fixtures/physics_test_vehicle.hpp"
#include "host/physics/physics_world.hpp"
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

// A run of 300 steps at 0.02 s covers 6 simulated seconds. FixedStep goes only to the direct Box2D
// world; HostVehicle leaves its host::Time at the default, so the two step lengths have to agree
// for the end positions to be comparable.
constexpr int StepsPerRun = 300;
constexpr float FixedStep = 0.02f;

// The frame position after the last step is kept beside the timing as a check that both sides
// simulated the same motion; a timing ratio between diverging runs would mean little.
struct RunResult {
    double medianStepUs = 0;
    float frameX = 0;
    float frameY = 0;
};

// Keyed "host" and "direct". The library may call a benchmark function several times while it
// settles on an iteration count, and each call overwrites its entry, so the summary shows the last
// one.
std::map<std::string, RunResult> results;

// The same vehicle with bare Box2D calls and the same settings the host uses.
class DirectVehicle {
public:
    explicit DirectVehicle(const fixtures::TestVehicleLayout& layout) : _world(b2Vec2(0.0f, -9.81f)) {
        // Box2D has continuous collision on by default. Left on, it would add time-of-impact work
        // to this side and could also move the end position.
        _world.SetContinuousPhysics(false);
        _torque = layout.wheelTorque;
        for (const fixtures::TestRoadBox& box : layout.road) {
            b2BodyDef def;
            def.position.Set(box.center.x, box.center.y);
            // Layout angles are in degrees and Box2D wants radians: 90 * 0.0174532925 gives about
            // 1.5708. The body type is not set because b2BodyDef defaults to a static body.
            def.angle = box.angle * 0.0174532925f;
            b2Body* body = _world.CreateBody(&def);
            b2PolygonShape shape;
            shape.SetAsBox(box.size.x * 0.5f, box.size.y * 0.5f);
            bench::AddFixture(*body, shape, layout.groundFriction);
        }
        b2BodyDef frameDef;
        frameDef.type = b2_dynamicBody;
        frameDef.position.Set(layout.origin.x, layout.origin.y);
        frameDef.linearDamping = layout.frameDamping;
        frameDef.angularDamping = layout.frameDamping;
        _frame = _world.CreateBody(&frameDef);
        for (const fixtures::TestBeam& beam : layout.beams) {
            // A beam becomes a box centred on its midpoint and turned along its length. From (0,0)
            // to (3,4) the centre is (1.5,2), the half length 2.5 and the angle about 0.927 rad.
            // SetAsBox takes half extents, hence the factors of 0.5.
            const host::Vec2 mid = (beam.a + beam.b) * 0.5f;
            b2PolygonShape shape;
            shape.SetAsBox((beam.b - beam.a).Length() * 0.5f, layout.beamThickness * 0.5f,
                           b2Vec2(mid.x, mid.y), std::atan2(beam.b.y - beam.a.y, beam.b.x - beam.a.x));
            bench::AddFixture(*_frame, shape, layout.bodyFriction);
        }
        const host::Vec2 center = fixtures::FrameCenterOfMass(layout);
        // Set after the last beam fixture, because Box2D recomputes a body's mass when a fixture
        // with density is added, which would overwrite the explicit value.
        bench::SetExplicitMass(*_frame, fixtures::FrameMass(layout), b2Vec2(center.x, center.y));
        for (const host::Vec2 p : layout.wheels) {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.position.Set(layout.origin.x + p.x, layout.origin.y + p.y);
            b2Body* wheel = _world.CreateBody(&def);
            b2CircleShape shape;
            shape.m_radius = layout.wheelRadius;
            _tyres.push_back(bench::AddFixture(*wheel, shape, layout.wheelFriction));
            bench::SetExplicitMass(*wheel, layout.wheelMass, wheel->GetLocalCenter());
            // The wheel's anchor stays at its default, the wheel's own origin, and the frame's
            // anchor is the same p used to place the wheel. The frame starts unrotated, so both
            // anchors coincide and the joint has no error to correct on the first step.
            b2RevoluteJointDef joint;
            joint.bodyA = wheel;
            joint.bodyB = _frame;
            joint.localAnchorB.Set(p.x, p.y);
            _world.CreateJoint(&joint);
            _wheels.push_back(wheel);
        }
    }

    // Torque is applied before the world step because that step integrates it. A negative torque
    // turns the wheel clockwise, which rolls it towards +x. The indices match because the
    // constructor adds one tyre and one wheel per pass.
    void Step() {
        for (std::size_t i = 0; i < _wheels.size(); ++i)
            if (bench::TouchesLayerZero(_tyres[i]))
                _wheels[i]->ApplyTorque(-_torque, true);
        _world.Step(FixedStep, 8, 3);
    }

    b2Vec2 FramePosition() const { return _frame->GetPosition(); }

private:
    b2World _world;
    // The body and fixture pointers here are non-owning: _world owns what they point to and frees
    // it in its own destructor.
    b2Body* _frame = nullptr;
    std::vector<b2Body*> _wheels;
    std::vector<b2Fixture*> _tyres;
    float _torque = 0.0f;
};

// Each iteration builds a fresh vehicle untimed and times its 300 steps.
template <class Build, class StepFn, class Probe>
void RunSteps(benchmark::State& state, const char* name, Build build, StepFn step, Probe probe) {
    std::vector<double> perStepUs;
    RunResult result;
    for (auto _ : state) {
        state.PauseTiming();
        auto world = build();
        state.ResumeTiming();
        // The loop is timed by hand because the library reports time per iteration, while the
        // summary needs a median per step. A run of 1500 us gives 1500 / 300 = 5 us per step.
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < StepsPerRun; ++i)
            step(*world);
        const auto stop = std::chrono::steady_clock::now();
        perStepUs.push_back(std::chrono::duration<double, std::micro>(stop - start).count() / StepsPerRun);
        state.PauseTiming();
        // The probe has to read the position before the reset below destroys the world. Resetting
        // while the timer is paused keeps the teardown out of the library's time; left to the end
        // of the scope, it would be counted.
        const host::Vec2 p = probe(*world);
        result.frameX = p.x;
        result.frameY = p.y;
        world.reset();
        state.ResumeTiming();
    }
    result.medianStepUs = bench::Median(perStepUs);
    state.counters["step_us"] = result.medianStepUs;
    results[name] = result;
}

// Member order matters: scene is given the address of time, so time must be constructed first and
// destroyed last. That address is also why the struct is built on the heap and handed around by
// unique_ptr instead of being moved.
struct HostVehicle {
    host::Time time;
    host::Scene scene{"bench", host::HostServices{&time}};
    fixtures::HostTestVehicle vehicle;
};

std::unique_ptr<HostVehicle> BuildHost(const fixtures::TestVehicleLayout& layout) {
    auto world = std::make_unique<HostVehicle>();
    fixtures::BuildTestRoad(world->scene, layout);
    world->vehicle = fixtures::BuildTestVehicle(world->scene, layout);
    // Carries out the queued physics builds now, in the untimed part, so that the first measured
    // step does not pay for them.
    world->scene.System<host::PhysicsWorld>().Flush();
    return world;
}

void StepHost(HostVehicle& world) {
    world.scene.RunFixedStep();
}

void BM_HostPhysicsStep(benchmark::State& state) {
    const fixtures::TestVehicleLayout layout = fixtures::HeavyTestVehicle();
    RunSteps(
        state, "host", [&layout] { return BuildHost(layout); }, StepHost,
        [](HostVehicle& world) { return world.vehicle.frame->Position(); });
}

void BM_DirectBox2DStep(benchmark::State& state) {
    const fixtures::TestVehicleLayout layout = fixtures::HeavyTestVehicle();
    RunSteps(
        state, "direct", [&layout] { return std::make_unique<DirectVehicle>(layout); },
        [](DirectVehicle& world) { world.Step(); },
        [](DirectVehicle& world) {
            // Converted to host::Vec2 so that RunSteps can treat both probes alike.
            const b2Vec2 p = world.FramePosition();
            return host::Vec2{p.x, p.y};
        });
}

/// Microseconds per step of one 300-step run on a freshly built world (the building not timed).
template <class World, class StepFn> double StepSample(std::unique_ptr<World> world, StepFn step) {
    // The world arrives already built and is owned by the parameter, so its construction falls
    // before this reading and its destruction after the second one.
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < StepsPerRun; ++i)
        step(*world);
    const auto stop = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::micro>(stop - start).count() / StepsPerRun;
}

bench::Paired paired;

// Host and direct runs alternating: the ratio the summary reports.
void BM_HostAgainstDirectPaired(benchmark::State& state) {
    // The host sample is passed first and the direct one second, which makes the ratio host over
    // direct, as the summary labels it. Each sample builds a fresh world, so no state carries over
    // between runs.
    const fixtures::TestVehicleLayout layout = fixtures::HeavyTestVehicle();
    for (auto _ : state)
        paired = bench::ComparePairedSamples([&] { return StepSample(BuildHost(layout), StepHost); },
                                             [&] {
                                                 return StepSample(std::make_unique<DirectVehicle>(layout),
                                                                   [](DirectVehicle& w) { w.Step(); });
                                             },
                                             60);
    state.counters["ratio"] = paired.ratio;
}

BENCHMARK(BM_DirectBox2DStep)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_HostPhysicsStep)->Unit(benchmark::kMillisecond)->MinTime(1.0);
// One iteration already holds the whole series of alternating runs; without the fixed count the
// library could repeat the series to fill its minimum time.
BENCHMARK(BM_HostAgainstDirectPaired)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv) {
    return bench::Main(argc, argv, [] {
        // A command-line filter can leave out either benchmark. Testing with count avoids the
        // empty entry that operator[] would insert, and returning here also leaves out the
        // alternating line below.
        if (results.count("host") == 0 || results.count("direct") == 0)
            return;
        const RunResult& host = results["host"];
        const RunResult& direct = results["direct"];
        std::printf("fixed step, 60-beam frame on 6 hinged wheels over 12 boxes (median of %d-step runs)\n",
                    StepsPerRun);
        std::printf("  host:   %.2f us/step, frame ends at (%.7f, %.7f)\n", host.medianStepUs, host.frameX,
                    host.frameY);
        std::printf("  direct: %.2f us/step, frame ends at (%.7f, %.7f)\n", direct.medianStepUs,
                    direct.frameX, direct.frameY);
        if (paired.pairs > 0)
            std::printf(
                "  alternating runs: host %.2f us, direct %.2f us, ratio host/direct %s (target <= 1.10x)\n",
                paired.subjectUs, paired.baselineUs, paired.RatioText().c_str());
    });
}
