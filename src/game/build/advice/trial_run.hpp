// A test run of a design off screen: the editor's launch (the pre-launch check, the launch pose, the
// vehicle factory, the course) and its judgement frame by frame, in a scene of its own with a private
// clock and no progress. Same design, same level: same verdict, time, stars and physics as the player's
// launch on a 60 Hz display. Steps a frame at a time, so a caller can spread it over many frames.
#pragma once

#include "game/build/advice/run_diagnosis.hpp"
#include "game/build/advice/trial_host.hpp"
#include "game/build/editor/test_run_judge.hpp"
#include "game/domain/build_rules.hpp"
#include "game/domain/editable_blueprint.hpp"
#include "game/domain/s0_prototype_config.hpp"
#include "game/flow/s2_level_definition.hpp"
#include "host/scene/ref.hpp"
#include "host/time/time.hpp"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace host {
class Scene;
}

namespace game {

class DeterminismSignature;
class VehicleRuntime;

struct TrialSettings {
    /// Positive: give up once the diagnosis has seen the car stuck this long (the verdict is then the
    /// stuck finding, not the judge's); 0: always run to the judge's verdict.
    float giveUpWhenStuckFor = 0.0f;
    /// Watch the run with the determinism signature (as `sim --level` reports it).
    bool signature = false;
};

/// How a trial ended.
struct TrialResult {
    bool launched = false; ///< false: the pre-launch check refused the design (see `problems`)
    bool finished = false; ///< the judge gave a verdict, or the trial gave up
    bool gaveUp = false;   ///< stopped early on a stuck car; `success` is false
    bool success = false;
    std::string result; ///< the judge's text (empty when the trial gave up)
    float elapsed = 0.0f;
    std::int32_t stars = 0; ///< of a success
    std::int32_t checkpoints = 0;
    std::int32_t runPoints = 0;
    float launchCost = 0.0f;
    float furthestX = 0.0f;
    RunFinding finding; ///< the diagnosis's summary
    std::uint32_t signature = 0;
    std::int32_t fixedSteps = 0;
    std::vector<std::string> problems;
};

class TrialRun {
public:
    /// The rendered frame a trial steps: the headless platform's, a 60 Hz display's.
    static constexpr float FrameSeconds = 1.0f / 60.0f;

    /// Checks and launches `design` on `level` under `rules` (the editor's rules for the level). A
    /// refused design is finished at once with `launched` false.
    TrialRun(TrialHost& host, const S2LevelDefinition& level, const BuildRules& rules,
             const EditableBlueprint& design, const S0PrototypeConfig& config = {},
             TrialSettings settings = {});
    ~TrialRun();
    TrialRun(const TrialRun&) = delete;
    TrialRun& operator=(const TrialRun&) = delete;

    bool Finished() const { return _result.finished; }
    /// One rendered frame: the fixed steps it runs, then the judgement. Nothing once finished.
    void StepFrame();
    /// Frames until the run ends or the clock passes `deadline` (read after every frame); true when
    /// the run has ended.
    bool StepUntil(std::chrono::steady_clock::time_point deadline);
    void RunToEnd();

    const TrialResult& Result() const { return _result; }
    const RunDiagnosis& Diagnosis() const { return _diagnosis; }
    /// The frame the diagnosis read last.
    const RunObservation& LastFrame() const { return _lastFrame; }

private:
    void Finish(bool success, std::string_view result);

    S2LevelDefinition _level;
    S0PrototypeConfig _config;
    TrialSettings _settings;
    host::Time _time;
    std::unique_ptr<host::Scene> _scene;
    host::Ref<VehicleRuntime> _vehicle;
    host::Ref<DeterminismSignature> _signature;
    RunStallTimers _stallTimers;
    RunDiagnosis _diagnosis;
    RunObservation _lastFrame;
    RunFrameSample _sample; // what the judge reads of the car in the current frame
    TrialResult _result;
};

} // namespace game
