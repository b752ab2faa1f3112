// The level run of the sim tool: the editor scene stepped by the game's frame stepper on a platform with
// no screen, with the design launched as the drawer's launch button launches it.
#include "app/level_sim.hpp"

#include "app/command_args.hpp"
#include "app/design_file.hpp"
#include "app/editor_scene.hpp"
#include "game/build/editor/editor_build_rules.hpp"
#include "game/build/editor/s1_build_editor_controller.hpp"
#include "game/build/editor/test_run_judge.hpp"
#include "game/domain/blueprint_json.hpp"
#include "game/domain/blueprint_metrics_calculator.hpp"
#include "game/domain/preflight_validator.hpp"
#include "game/domain/text_format.hpp"
#include "game/flow/s2_level_catalog.hpp"
#include "game/flow/s2_progress.hpp"
#include "game/flow/s2_session.hpp"
#include "game/physics/determinism_signature.hpp"
#include "game/vehicle/drive_controller.hpp"
#include "game/vehicle/vehicle_runtime.hpp"
#include "host/json/json_object_writer.hpp"
#include "host/log/log.hpp"
#include "host/platform/null_platform.hpp"
#include "host/prefs/preference_store.hpp"
#include "host/resources/resources.hpp"
#include "host/runtime/frame_stepper.hpp"
#include "host/runtime/scene_loader.hpp"

#include <fstream>

namespace app {

using game::Format;

namespace {

constexpr const char* Usage =
    "usage: vantorel sim --level N --design FILE [--json] [--trace FILE.csv] [--restart-after K]\n";
// The longest time limit is under a minute; this only guards against a run that never ends.
constexpr long MaximumFrames = 60L * 600;

// The shape in which a run's diagnosis is written as JSON. The kind and cause are held as names,
// not as enum values, so that the output can be read without the game's code.
struct JsonDiagnosis {
    std::string kind;
    std::string cause;
    float x = 0.0f;
    float t = 0.0f;
    float angle = 0.0f;
    std::string text;
    // Self is a template parameter, so one field list can serve both const and mutable objects.
    // The quoted names are the keys of the JSON output, so renaming one changes what readers of
    // --json see.
    template <class F, class S> static void DeclareFields(F& fields, S& self) {
        fields.Field("kind", self.kind);
        fields.Field("cause", self.cause);
        fields.Field("x", self.x);
        fields.Field("t", self.t);
        fields.Field("angle", self.angle);
        fields.Field("text", self.text);
    }
};

// The whole --json answer. PrintLevelSimResult fills it by position, so the order of the members
// here must match the order of its initialiser list.
struct JsonResult {
    std::int32_t level = 0;
    bool success = false;
    std::string result;
    float elapsed = 0.0f;
    std::int32_t stars = 0;
    std::int32_t runPoints = 0;
    std::int32_t checkpoints = 0;
    float launchCost = 0.0f;
    // Holds the same eight hexadecimal digits as the plain text output, not a number.
    std::string signature;
    std::vector<std::string> problems;
    JsonDiagnosis diagnosis;
    template <class F, class S> static void DeclareFields(F& fields, S& self) {
        fields.Field("level", self.level);
        fields.Field("success", self.success);
        fields.Field("result", self.result);
        fields.Field("elapsed", self.elapsed);
        fields.Field("stars", self.stars);
        fields.Field("runPoints", self.runPoints);
        fields.Field("checkpoints", self.checkpoints);
        fields.Field("launchCost", self.launchCost);
        fields.Field("signature", self.signature);
        fields.Field("problems", self.problems);
        fields.Field("diagnosis", self.diagnosis);
    }
};

// Quotes a text as one CSV field by doubling each quote inside it: a"b becomes "a""b". Commas in
// an event line therefore do not split the row into extra columns.
std::string CsvText(const std::string& text) {
    std::string quoted = "\"";
    for (char c : text)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

} // namespace

// Leaves the flags shared with other level commands to ReadLevelDesignFlags and handles only
// --trace and --restart-after here. A result carries either options or an error text, and callers
// test the options.
LevelSimOptionsResult ParseLevelSimOptions(const std::vector<std::string>& args) {
    LevelSimOptions options;
    LevelDesignFlags common;
    // The callback has three answers: no value means the flag is not one of these two, an empty
    // string means it was taken, and any other text is the error to report.
    const std::string error =
        ReadLevelDesignFlags(args, common, [&options](CommandArgs& walk) -> std::optional<std::string> {
            if (walk.Flag() == "--trace") {
                const std::optional<std::string> trace = walk.TakeValue();
                if (!trace)
                    return "--trace needs a file to write";
                options.trace = *trace;
                return "";
            }
            if (walk.Flag() == "--restart-after") {
                const std::optional<std::int32_t> frames =
                    walk.TakeNumber(1, static_cast<std::int32_t>(MaximumFrames));
                if (!frames)
                    return "--restart-after needs a number of frames from 1 to " +
                           std::to_string(MaximumFrames);
                options.restartAfter = *frames;
                return "";
            }
            return std::nullopt;
        });
    // The shared values are copied only after the walk has succeeded, since the callback fills the
    // options directly and they may be half filled when an error comes back.
    if (!error.empty())
        return LevelSimOptionsResult{std::nullopt, error};
    options.level = common.level;
    options.design = common.design;
    options.json = common.json;
    return LevelSimOptionsResult{options, {}};
}

// The range is checked before the catalog is asked, so Get only sees numbers from 1 to Count. The
// error is written only when null is returned.
const game::S2LevelDefinition* PlayableLevel(std::int32_t level, LevelSimError& error) {
    const std::int32_t count = game::S2LevelCatalog::Count();
    if (level < 1 || level > count) {
        error = {2, "no level " + std::to_string(level) + " (levels are 1.." + std::to_string(count) + ")"};
        return nullptr;
    }
    const game::S2LevelDefinition& definition = game::S2LevelCatalog::Get(level);
    if (!definition.available) {
        error = {2, "level " + std::to_string(level) + " is still in development and cannot be played"};
        return nullptr;
    }
    return &definition;
}

// Builds a complete private game around the design: it stores the design, starts the editor scene,
// launches, optionally restarts, and steps frames until the judge has a result. A refused launch
// still returns a result, with launched left false; an empty optional means that no run could be
// made, and the error then says why.
std::optional<LevelSimResult> RunLevelSim(const game::EditableBlueprint& design, std::int32_t level,
                                          std::vector<LevelTraceRow>* trace, LevelSimError& error,
                                          int restartAfter, const LevelSimWatch* watch) {
    const game::S2LevelDefinition* playable = PlayableLevel(level, error);
    if (playable == nullptr)
        return std::nullopt;
    const game::S2LevelDefinition& definition = *playable;

    // The run plays in a progress of its own: the player's is never read or written, and the stars are
    // those a first finish records.
    host::PreferenceStore store = host::PreferenceStore::OpenInMemory();
    // The design reaches the editor through the store, as a player's saved design would, so it has
    // to be saved before the scene starts.
    if (!game::S2Progress(&store).SaveBlueprint(level, design)) {
        error = {1, "the design cannot be stored as a level's design"};
        return std::nullopt;
    }

    std::string logged;
    // Log lines are collected instead of printed, and they are added to the message if the run
    // never ends. The string is declared before the log because the sink refers to it.
    host::Log log([&logged](std::string_view line) { logged.append(line).append("\n"); });
    host::Resources resources;
    host::SceneLoader scenes;
    scenes.Register(EditorSceneName, BuildEditorScene);
    host::NullPlatform platform;
    // The stepper refers to the platform, scenes, log, resources and store declared above it.
    // Locals are destroyed in reverse order, so it goes first; keep it declared last of these.
    host::FrameStepper stepper(platform, scenes, log, resources, &store);
    // The level choice is placed in the session before Start, so that it is already there when the
    // editor scene is built.
    game::S2Session(&stepper.Session()).SetSelectedLevelId(level);
    stepper.Start(EditorSceneName);
    stepper.Step(host::FrameDrawing::Skip); // scene start

    // A handle and not a plain pointer, because the controller can vanish along with its scene
    // during a step. The checks below depend on it turning empty then.
    host::Ref<game::S1BuildEditorController> editor;
    stepper.CurrentScene()->ForEach<game::S1BuildEditorController>(
        [&editor](game::S1BuildEditorController& c) { editor = &c; });
    if (!editor) {
        error = {1, "the editor scene has no controller"};
        return std::nullopt;
    }

    LevelSimResult result;
    result.level = level;
    const game::S0PrototypeConfig config;
    // The check runs on the editor's current blueprint before the launch, under this level's build
    // rules. Its findings are kept in the result even when the launch goes through.
    result.problems = game::PreflightValidator::Validate(
        editor->CurrentBlueprint(), config, game::EditorBuildRules(game::BuildRules{}, definition, config));
    // As the drawer's launch button does, between two frames.
    editor->Launch();
    // A refusal is an answer about the design and not a failure of the tool, so the result is
    // returned with the reason as its text. The signature, elapsed time and stars keep their zero
    // defaults.
    if (!editor->IsSimulating()) {
        result.result = game::TestRunJudge::LaunchRefusalText(result.problems);
        return result;
    }
    result.launched = true;
    // The cost is taken from the launch copy, which is what the run uses, and not from the
    // blueprint still open in the editor.
    result.launchCost =
        game::BlueprintMetricsCalculator::Calculate(editor->LaunchBlueprint()->ToRuntime(), config).Cost();
    // A signature watches the launched car from its first fixed step on; it only reads the body.
    const bool signs = watch == nullptr || watch->signature;
    // Creates a watcher object in the current scene and binds it to the runtime the editor has at
    // that moment. It therefore has to be called after a launch or restart, and again for each new
    // run. Without a signature it returns an empty handle, which the later checks skip.
    auto watchRun = [&stepper, &editor, signs] {
        if (!signs)
            return host::Ref<game::DeterminismSignature>();
        auto& watcher =
            stepper.CurrentScene()->CreateObject("Run Signature").AddComponent<game::DeterminismSignature>();
        watcher.Bind(editor->Runtime());
        return host::Ref<game::DeterminismSignature>(&watcher);
    };
    host::Ref<game::DeterminismSignature> signature = watchRun();

    // These steps are separate from the main loop below, so they add no trace rows and do not
    // count towards its frame limit.
    if (restartAfter > 0) {
        // The first run goes on (or sits on its result card) for K frames; then the player restarts it.
        for (int i = 0; i < restartAfter && editor; ++i)
            stepper.Step(host::FrameDrawing::Skip);
        if (!editor) {
            error = {1, "the editor scene ended before the restart"};
            return std::nullopt;
        }
        // The old watcher belongs to the run that has just been dropped. It is destroyed and a new
        // one is bound, so the final hash and step count cover the restarted run alone.
        editor->RestartSimulation();
        // The restarted run is watched from its own first step, as the first one was.
        if (signature)
            stepper.CurrentScene()->Destroy(signature->Object());
        signature = watchRun();
    }
    // Taken after any restart, so the limit applies to the last run only. Scene start and the
    // frames before the restart are not counted.
    const long runStart = stepper.FrameIndex();
    if (watch != nullptr && watch->launched)
        watch->launched(*stepper.CurrentScene(), *editor);

    // The count as of the previous frame; a difference from the current one marks a frame in which
    // a checkpoint was passed.
    std::int32_t checkpoints = 0;
    // The editor's own watch of the run, which sees every frame the judge lets go on, as the result
    // card tells it; read only while the editor lives.
    const game::RunDiagnosis& diagnosis = editor->Advice().Diagnosis();
    // Each frame asks the handle once whether the editor lives: the loop costs next to nothing per step.
    for (const game::S1BuildEditorController* live = editor.Get();
         live != nullptr && !live->Run().IsFinished(); live = editor.Get()) {
        // Tested before each step, so at most 60 * 600 = 36000 frames are run. Any log lines
        // collected so far go into the error, as they may be the only hint of why the run hangs.
        if (stepper.FrameIndex() - runStart >= MaximumFrames) {
            error = {1, "the run did not end" + (logged.empty() ? std::string() : ": " + logged)};
            return std::nullopt;
        }
        // Findings of this frame are those the watch adds during it.
        const std::size_t findings = diagnosis.History().size();
        stepper.Step(host::FrameDrawing::Skip);
        // The step may have ended the scene, so the pointer from before it must not be used again
        // until the handle has been asked once more. The diagnosis belongs to the editor too and
        // is off limits when this is null.
        live = editor.Get();
        if (live == nullptr)
            break;
        const game::TestRun& testRun = live->Run();
        // Without a trace the vehicle stays null, and the whole row is skipped.
        const game::VehicleRuntime* vehicle = trace != nullptr ? live->Runtime() : nullptr;
        if (vehicle != nullptr && vehicle->MainBody() != nullptr) {
            const game::TestRunStatus run = testRun.RunStatus();
            const host::Rigidbody2D& body = *vehicle->MainBody();
            LevelTraceRow row;
            row.time = run.elapsed;
            row.x = body.Position().x;
            row.y = body.Position().y;
            row.angle = body.Rotation();
            row.speed = body.LinearVelocity().Length();
            row.groundedWheels = vehicle->Drive() != nullptr ? vehicle->Drive()->GroundedWheelCount() : 0;
            row.checkpointIndex = run.checkpoints;
            // The result text doubles as the checkpoint's line while the run goes on, so it is
            // copied only when the count changed or the run ended. Otherwise the same text would
            // be repeated on every row.
            if (run.finished || run.checkpoints != checkpoints)
                row.event = run.result;
            if (diagnosis.History().size() != findings) {
                // Only the newest finding of the frame is told. If a checkpoint and a finding
                // share a frame, both go into the one event cell, joined by " / ".
                const std::string line = game::RunDiagnosis::Text(diagnosis.History().back());
                row.event = row.event.empty() ? line : row.event + " / " + line;
            }
            // The live kind is a state and repeats for as long as it lasts, unlike the event,
            // which appears once. The name for "none" is cleared so that quiet frames leave the
            // column empty.
            row.diagnosis = std::string(game::RunDiagnosis::KindName(diagnosis.Live().kind));
            if (diagnosis.Live().kind == game::RunFindingKind::None)
                row.diagnosis.clear();
            trace->push_back(std::move(row));
        }
        // Updated after the row is written, because the comparison above needs the old value. It
        // also runs when no row was made, so a checkpoint passed then is not reported late.
        checkpoints = testRun.CheckpointsPassed();
    }
    // The loop ends either with a finished run or with a lost editor; only the first may go on to
    // read the status and the diagnosis.
    if (!editor) {
        error = {1, "the editor scene ended before the run"};
        return std::nullopt;
    }
    if (watch != nullptr && watch->finished)
        watch->finished(*stepper.CurrentScene());
    const game::TestRunStatus run = editor->RunStatus();
    result.success = run.success;
    result.result = run.result;
    result.elapsed = run.elapsed;
    // Stars are reported for a successful run only, whatever the status holds, while points and
    // checkpoints are kept for a failed one.
    result.stars = run.success ? run.stars : 0;
    result.runPoints = run.runPoints;
    result.checkpoints = run.checkpoints;
    // The handle is empty when the caller asked for no signature, and the hash and the fixed steps
    // then stay 0.
    if (signature) {
        result.signature = signature->Hash();
        result.fixedSteps = signature->FixedFrames();
    }
    result.diagnosis = diagnosis.Summary();
    return result;
}

void PrintLevelSimResult(const LevelSimResult& r, bool json, std::ostream& out) {
    // Padded to eight upper-case digits, so that 0xAB prints as 000000AB and signatures can be
    // compared as text.
    const std::string signature = Format("{0:X8}", {r.signature});
    if (json) {
        const JsonDiagnosis diagnosis{std::string(game::RunDiagnosis::KindName(r.diagnosis.kind)),
                                      std::string(game::RunDiagnosis::CauseName(r.diagnosis.cause)),
                                      r.diagnosis.x,
                                      r.diagnosis.t,
                                      r.diagnosis.angle,
                                      game::RunDiagnosis::Text(r.diagnosis)};
        const JsonResult value{r.level,       r.success,    r.result,  r.elapsed,  r.stars,  r.runPoints,
                               r.checkpoints, r.launchCost, signature, r.problems, diagnosis};
        out << host::JsonObjectWriter::Write(value) << '\n';
        return;
    }
    out << "level " << r.level << "\n"
        << "success " << (r.success ? "true" : "false") << "\n"
        << "result " << r.result << "\n";
    // A refused design has no run to describe, so the plain text stops after its list of problems.
    // The JSON form above has no such cut and writes all its fields with their defaults.
    if (!r.launched) {
        for (const std::string& problem : r.problems)
            out << "problem " << problem << "\n";
        return;
    }
    out << "elapsed " << Format("{0:F2}", {r.elapsed}) << "\n"
        << "stars " << r.stars << "\n"
        << "runPoints " << r.runPoints << "\n"
        << "checkpoints " << r.checkpoints << "\n"
        << "launchCost " << Format("{0:F2}", {r.launchCost}) << "\n"
        << "signature " << signature << "\n";
    // The diagnosis line is left out when the run showed nothing, while the JSON form always
    // carries the object.
    if (r.diagnosis.kind != game::RunFindingKind::None)
        out << "diagnosis " << game::RunDiagnosis::KindName(r.diagnosis.kind) << " "
            << Format("x={0:F2} t={1:F2} angle={2:F1}", {r.diagnosis.x, r.diagnosis.t, r.diagnosis.angle})
            << " " << game::RunDiagnosis::Text(r.diagnosis) << "\n";
}

// Writes one line per row, numbers with fixed decimals: a time of 1.5 becomes 1.5000. Only the
// event is quoted, as it is free text; an empty one is left as an empty cell.
void WriteLevelTrace(const std::vector<LevelTraceRow>& rows, std::ostream& out) {
    out << "time,x,y,angle,speed,groundedWheels,checkpointIndex,event,diagnosis\n";
    for (const LevelTraceRow& row : rows)
        out << Format("{0:F4},{1:F4},{2:F4},{3:F2},{4:F4},", {row.time, row.x, row.y, row.angle, row.speed})
            << row.groundedWheels << ',' << row.checkpointIndex << ','
            << (row.event.empty() ? std::string() : CsvText(row.event)) << ',' << row.diagnosis << '\n';
}

// Bad arguments are reported together with the usage text; an unreadable design or a failed run
// gives its reason alone, as the command line itself was well formed.
int RunLevelSimCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const LevelSimOptionsResult parsed = ParseLevelSimOptions(args);
    if (!parsed.options) {
        err << "vantorel sim: " << parsed.error << "\n" << Usage;
        return 2;
    }
    const LevelSimOptions& options = *parsed.options;
    std::string reason;
    const std::optional<game::EditableBlueprint> design = ReadDesign(options.design, reason);
    if (!design) {
        err << "vantorel sim: " << reason << "\n";
        return 1;
    }

    std::vector<LevelTraceRow> trace;
    LevelSimError error;
    // The trace is passed only when asked for, which spares the run from building rows that nobody
    // reads.
    const std::optional<LevelSimResult> result =
        RunLevelSim(*design, options.level, options.trace ? &trace : nullptr, error, options.restartAfter);
    if (!result) {
        err << "vantorel sim: " << error.message << "\n";
        return error.exitCode;
    }
    if (options.trace) {
        // Binary mode keeps the line ends as "\n" on every platform, so that traces compare byte
        // for byte. After a refused launch the file holds just the header line.
        std::ofstream file(*options.trace, std::ios::binary | std::ios::trunc);
        WriteLevelTrace(trace, file);
        // Buffered data may fail only when it reaches the disk, so the stream is flushed before
        // its state is tested. On failure the command stops here and prints no result.
        file.flush();
        if (!file) {
            err << "vantorel sim: cannot write " << options.trace->string() << "\n";
            return 1;
        }
    }
    PrintLevelSimResult(*result, options.json, out);
    return 0;
}

} // namespace app
