// R in the prototype scene repeats a fresh run exactly: the new car's frame body takes the same pose and
// velocity, to the bit, after every fixed step as the car of a freshly started scene, however long the
// run before the restart went and on every course; the old car takes no part in any step after R.
#include "game/level/s0_scene_loop.hpp"
#include "game/physics/determinism_signature.hpp"
#include "game/vehicle/vehicle_runtime.hpp"
#include "host/physics/physics_world.hpp"

#include <array>
#include <bit>
#include <gtest/gtest.h>
#include <vector>

namespace game {
namespace {

using Sample = std::array<std::uint32_t, 5>;

/// Records the current car's frame body at every fixed step, starting over whenever the car changes,
/// together with a fresh signature of that car alone.
class RunRecorder : public host::Component {
public:
    host::Ref<S0SceneController> controller;
    std::vector<Sample> samples;
    std::vector<std::uint32_t> signatures;
    std::uint32_t hash = DeterminismSignature::OffsetBasis;

protected:
    void FixedUpdate() override {
        VehicleRuntime* car = controller ? controller->Vehicle() : nullptr;
        if (car == nullptr || car->MainBody() == nullptr)
            return;
        if (_car.Get() != car) {
            _car = car;
            samples.clear();
            signatures.clear();
            hash = DeterminismSignature::OffsetBasis;
        }
        const host::Rigidbody2D& body = *car->MainBody();
        const float values[5] = {body.Position().x, body.Position().y, body.Rotation(),
                                 body.LinearVelocity().x, body.LinearVelocity().y};
        Sample sample;
        for (int i = 0; i < 5; ++i) {
            sample[i] = std::bit_cast<std::uint32_t>(values[i]);
            hash = DeterminismSignature::Fold(hash, DeterminismSignature::Quantize(values[i]));
        }
        samples.push_back(sample);
        signatures.push_back(hash);
    }

private:
    host::Ref<VehicleRuntime> _car;
};

/// What the readout shows after a frame that belongs to the run: its time and how many steps it took.
struct FrameView {
    float elapsed = 0.0f;
    std::size_t steps = 0;
    bool operator==(const FrameView&) const = default;
};

struct RecordedRun {
    test::S0SceneLoop loop;
    S0SceneController* controller = nullptr;
    RunRecorder* recorder = nullptr;
    std::vector<FrameView> frames; // one per frame since the run began

    explicit RecordedRun(S0Scenario scenario) {
        loop.AddCamera();
        controller = &loop.AddController(scenario);
        recorder = &loop.GetScene().CreateObject("Recorder").AddComponent<RunRecorder>();
        recorder->controller = controller;
    }
    void RunFrame() {
        loop.RunFrame();
        frames.push_back({controller->Elapsed(), recorder->samples.size()});
    }
    void RunUntilSamples(std::size_t count) {
        while (recorder->samples.size() < count)
            RunFrame();
    }
};

constexpr std::size_t Steps = 300; // six seconds: the car drives, bounces and, on the pit, falls

TEST(S0Restart, ARestartedRunRepeatsAFreshOneStepByStepAndFrameByFrame) {
    for (const S0Scenario scenario : {S0Scenario::Flat, S0Scenario::Slope, S0Scenario::Pit}) {
        RecordedRun fresh(scenario);
        fresh.RunUntilSamples(Steps);
        // Restarts right after the start, mid-run and late, with the car on the ground or in the air.
        for (const int framesBefore : {1, 2, 37, 200}) {
            RecordedRun restarted(scenario);
            restarted.loop.RunFrames(framesBefore);
            const host::Ref<VehicleRuntime> old = restarted.controller->Vehicle();
            const int sampledBefore = restarted.controller->Signature()->FixedFrames();
            restarted.loop.RunFrame(true);
            ASSERT_FALSE(old) << "the old car is gone with the restart";
            restarted.recorder->samples.clear(); // the old car's, until the new one's first step
            restarted.RunUntilSamples(Steps);
            const std::string where = std::string(ScenarioName(scenario)) + ", restart after " +
                                      std::to_string(framesBefore) + " frames";
            for (std::size_t i = 0; i < Steps; ++i) {
                ASSERT_EQ(restarted.recorder->samples[i], fresh.recorder->samples[i])
                    << where << ": step " << i;
                ASSERT_EQ(restarted.recorder->signatures[i], fresh.recorder->signatures[i]) << where;
            }
            // Each frame after R shows what the same frame of a fresh start shows: its time and its steps.
            ASSERT_EQ(restarted.frames.size(), fresh.frames.size()) << where;
            for (std::size_t f = 0; f < fresh.frames.size(); ++f)
                ASSERT_EQ(restarted.frames[f], fresh.frames[f]) << where << ": frame " << f;
            // The scene's own signature carries on over the restart.
            EXPECT_GT(restarted.controller->Signature()->FixedFrames(), sampledBefore);
        }
    }
}

} // namespace
} // namespace game
