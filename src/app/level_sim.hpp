// `vantorel sim --level N --design FILE [--json] [--trace FILE.csv]`: the editor's own test run of a
// stored design on a level, headless, in a progress store of its own, until the run has a result.
#pragma once

#include "game/build/advice/run_diagnosis.hpp"
#include "game/domain/editable_blueprint.hpp"
#include "game/flow/s2_level_definition.hpp"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace game {
class S1BuildEditorController;
} // namespace game

namespace host {
class Scene;
} // namespace host

namespace app {

struct LevelSimOptions {
    std::int32_t level = 0;
    std::filesystem::path design;
    bool json = false;
    std::optional<std::filesystem::path> trace;
    int restartAfter = 0; ///< frames after the launch at which the player presses restart; 0: never
};

struct LevelSimOptionsResult {
    std::optional<LevelSimOptions> options;
    std::string error;
};

/// Parses the words after "sim": --level N --design FILE [--json] [--trace FILE.csv]. Any level number
/// parses; whether the level exists and can be played is the run's question.
LevelSimOptionsResult ParseLevelSimOptions(const std::vector<std::string>& args);

/// One rendered frame of a run, for plotting where a car lost speed or flipped.
struct LevelTraceRow {
    float time = 0.0f; ///< run seconds
    float x = 0.0f;
    float y = 0.0f;
    float angle = 0.0f; ///< degrees
    float speed = 0.0f; ///< metres per second
    std::int32_t groundedWheels = 0;
    std::int32_t checkpointIndex = 0;
    std::string event; ///< a checkpoint's line, the result, or a diagnosis's line, when this frame had one
    std::string diagnosis; ///< the kind of what the diagnosis sees at this frame ("stuck" …), or empty
};

/// What a run ends with.
struct LevelSimResult {
    std::int32_t level = 0;
    bool launched = false; ///< false: the pre-launch check refused the design
    bool success = false;
    std::string result; ///< as the player reads it
    float elapsed = 0.0f;
    std::int32_t stars = 0; ///< as a fresh progress records them
    std::int32_t runPoints = 0;
    std::int32_t checkpoints = 0;
    float launchCost = 0.0f;
    std::uint32_t signature = 0;
    std::int32_t fixedSteps = 0;
    std::vector<std::string> problems; ///< the pre-launch check's findings
    game::RunFinding diagnosis;        ///< what the run showed, told beside the judge's result
};

/// Calls into a run for benchmarks and tests that measure its frames or set its physics beside another's:
/// `launched` once the car stands on the course before its first frame, `finished` after the frame that
/// ended the run. Either may be empty.
struct LevelSimWatch {
    std::function<void(host::Scene&, const game::S1BuildEditorController&)> launched;
    std::function<void(host::Scene&)> finished;
    /// false: the run goes without the sim's determinism signature, as the editor's own runs do, and the
    /// result's signature and fixed steps are 0. A benchmark of the game's run leaves it out.
    bool signature = true;
};

/// Why a run could not be made: a level that is not in the table or cannot be played (2), anything
/// else (1).
struct LevelSimError {
    int exitCode = 1;
    std::string message;
};

/// The level a run can be made on: null with error 2 ("no level N (levels are 1..M)" or "level N is still
/// in development and cannot be played") for any other number.
const game::S2LevelDefinition* PlayableLevel(std::int32_t level, LevelSimError& error);

/// Runs the editor scene on `level` with `design` as the level's stored design, launches it and steps
/// 1/60 s frames until the run ends. Fills `trace` with one row per frame when given. The run has a frame
/// stepper, an in-memory store and a level choice of its own: nothing else in the process sees or changes
/// them.
/// With `restartAfter` K > 0 the run is restarted from its launch copy after K frames (as the result
/// card's or the run controls' restart button does), and the result, the trace and the signature are the
/// restarted run's. `watch`, when given, hears the (last) launch and the end of the run.
std::optional<LevelSimResult> RunLevelSim(const game::EditableBlueprint& design, std::int32_t level,
                                          std::vector<LevelTraceRow>* trace, LevelSimError& error,
                                          int restartAfter = 0, const LevelSimWatch* watch = nullptr);

void PrintLevelSimResult(const LevelSimResult& result, bool json, std::ostream& out);
/// "time,x,y,angle,speed,groundedWheels,checkpointIndex,event,diagnosis" and one line per row.
void WriteLevelTrace(const std::vector<LevelTraceRow>& rows, std::ostream& out);

/// The command: 0 with a result (a refused launch included), 1 for an unreadable design or a run that
/// could not be made, 2 for bad arguments and levels that cannot be played.
int RunLevelSimCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace app
