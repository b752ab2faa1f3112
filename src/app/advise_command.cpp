// `vantorel advise`: parsing, the search run to its end, the report and the best design's file.
#include "app/advise_command.hpp"

#include "app/command_args.hpp"
#include "app/design_file.hpp"
#include "app/level_sim.hpp"
#include "game/build/advice/advice_search.hpp"
#include "game/build/editor/editor_build_rules.hpp"
#include "game/domain/blueprint_json.hpp"
#include "game/domain/text_format.hpp"
#include "game/flow/s2_level_catalog.hpp"
#include "host/json/json_object_writer.hpp"

#include <fstream>

namespace app {

using game::Format;

namespace {

// Turns a level number and a design file into a search for a better design. The level and the
// design are both checked before the search starts, and the best trial is then run again through
// RunLevelSim. If that run disagrees with the trial, the command ends with no report. Trials reach
// the output either as JsonTrial records made by ToJson or as text lines that use EditsText. The
// design file is written last, so a failed write leaves a report that is already printed.
constexpr const char* Usage =
    "usage: vantorel advise --level N --design FILE [--json] [--out FILE] [--max-edits 1|2]\n";

// One trial as the JSON report shows it. ToJson fills it by position, so the order of the members
// is part of the contract. S is deduced, so one field list serves const and non-const objects.
struct JsonTrial {
    std::vector<std::string> edits;
    bool launched = false;
    bool success = false;
    bool gaveUp = false;
    std::string result;
    float elapsed = 0.0f;
    std::int32_t stars = 0;
    std::int32_t checkpoints = 0;
    float furthestX = 0.0f;
    std::string diagnosis;
    std::string outcome;
    template <class F, class S> static void DeclareFields(F& fields, S& self) {
        fields.Field("edits", self.edits);
        fields.Field("launched", self.launched);
        fields.Field("success", self.success);
        fields.Field("gaveUp", self.gaveUp);
        fields.Field("result", self.result);
        fields.Field("elapsed", self.elapsed);
        fields.Field("stars", self.stars);
        fields.Field("checkpoints", self.checkpoints);
        fields.Field("furthestX", self.furthestX);
        fields.Field("diagnosis", self.diagnosis);
        fields.Field("outcome", self.outcome);
    }
};

// The whole JSON report. When found is false, best stays a default trial and suggestion stays
// empty, so a reader has to look at found first. A failed check returns before the report is
// built, so in a printed report verified equals found.
struct JsonAdvice {
    std::int32_t level = 0;
    JsonTrial design;
    std::vector<JsonTrial> tried;
    bool found = false;
    JsonTrial best;
    std::string suggestion;
    bool verified = false;
    template <class F, class S> static void DeclareFields(F& fields, S& self) {
        fields.Field("level", self.level);
        fields.Field("design", self.design);
        fields.Field("tried", self.tried);
        fields.Field("found", self.found);
        fields.Field("best", self.best);
        fields.Field("suggestion", self.suggestion);
        fields.Field("verified", self.verified);
    }
};

// The values go in by position and must follow JsonTrial's member order. Swapping neighbours of
// one type, such as success and gaveUp or stars and checkpoints, would still compile and put the
// wrong values under the keys.
JsonTrial ToJson(const game::AdviceTrial& trial) {
    const game::TrialResult& r = trial.result;
    return JsonTrial{trial.edits,
                     r.launched,
                     r.success,
                     r.gaveUp,
                     r.result,
                     r.elapsed,
                     r.stars,
                     r.checkpoints,
                     r.furthestX,
                     std::string(game::RunDiagnosis::KindName(r.finding.kind)),
                     game::AdviceSearch::OutcomeText(r)};
}

// Joins the edits with " + ": "a" and "b" give "a + b". The first edit gets no separator because
// text is still empty then. An empty list gives the fixed label for the unchanged design.
std::string EditsText(const std::vector<std::string>& edits) {
    std::string text;
    for (const std::string& edit : edits)
        text += (text.empty() ? "" : " + ") + edit;
    return text.empty() ? std::string("（原设计）") : text;
}

} // namespace

AdviseOptionsResult ParseAdviseOptions(const std::vector<std::string>& args) {
    AdviseOptions options;
    LevelDesignFlags common;
    // The callback handles the two flags that belong to this command alone. It answers nullopt for
    // a flag it doesn't know, an empty string for one it has taken, and a message for one with a
    // bad value, so "" and nullopt must not be swapped.
    const std::string error =
        ReadLevelDesignFlags(args, common, [&options](CommandArgs& walk) -> std::optional<std::string> {
            if (walk.Flag() == "--out") {
                const std::optional<std::string> file = walk.TakeValue();
                if (!file)
                    return "--out needs a file to write";
                options.out = *file;
                return "";
            }
            if (walk.Flag() == "--max-edits") {
                const std::optional<std::int32_t> edits = walk.TakeNumber(1, 2);
                if (!edits)
                    return "--max-edits needs 1 or 2";
                options.maxEdits = *edits;
                return "";
            }
            return std::nullopt;
        });
    if (!error.empty())
        return AdviseOptionsResult{std::nullopt, error};
    options.level = common.level;
    options.design = common.design;
    options.json = common.json;
    return AdviseOptionsResult{options, {}};
}

// Besides finding nothing better, two failures also return 1: a best design whose second run
// differs, and an output file that can't be written. Messages go to err and the report to out, so
// JSON output stays free of error text.
int RunAdviseCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const AdviseOptionsResult parsed = ParseAdviseOptions(args);
    if (!parsed.options) {
        err << "vantorel advise: " << parsed.error << "\n" << Usage;
        return 2;
    }
    const AdviseOptions& options = *parsed.options;
    LevelSimError refused;
    const game::S2LevelDefinition* playable = PlayableLevel(options.level, refused);
    if (playable == nullptr) {
        err << "vantorel advise: " << refused.message << "\n";
        return 2;
    }
    const game::S2LevelDefinition& level = *playable;
    std::string reason;
    const std::optional<game::EditableBlueprint> design = ReadDesign(options.design, reason);
    if (!design) {
        err << "vantorel advise: " << reason << "\n";
        return 2;
    }

    // The editor's rules for the level, before its canvas widens the build area to the screen: a change
    // inside them is inside the build area on every screen.
    const game::BuildRules rules =
        game::EditorBuildRules(game::BuildRules{}, level, game::S0PrototypeConfig{});
    game::AdviceSettings settings;
    settings.maxEdits = options.maxEdits;
    game::AdviceSearch search(level, rules, *design, game::S0PrototypeConfig{}, settings);
    search.RunToEnd();
    const std::optional<game::AdviceTrial> best = search.Best();

    // The best change once more through the editor scene itself, as the player's launch runs it.
    bool verified = false;
    if (best) {
        LevelSimError error;
        const std::optional<LevelSimResult> check = RunLevelSim(best->design, options.level, nullptr, error);
        // Times are compared with == on purpose: the second run must repeat the trial exactly, and
        // even a tiny difference in elapsed counts as a mismatch. Testing check first keeps a run
        // that gave no result from being dereferenced.
        verified = check && check->success == best->result.success && check->result == best->result.result &&
                   check->stars == best->result.stars && check->elapsed == best->result.elapsed;
        if (!verified) {
            err << "vantorel advise: the editor's run of the best design differs from its trial"
                << (check ? "" : ": " + error.message) << "\n";
            return 1;
        }
    }

    if (options.json) {
        JsonAdvice report;
        report.level = options.level;
        report.design = ToJson(*search.Base());
        for (const game::AdviceTrial& trial : search.Tried())
            report.tried.push_back(ToJson(trial));
        report.found = best.has_value();
        if (best) {
            report.best = ToJson(*best);
            report.suggestion = game::AdviceSearch::SuggestionText(*best);
        }
        report.verified = verified;
        out << host::JsonObjectWriter::Write(report) << '\n';
    } else {
        out << "level " << options.level << "\n"
            << "design " << game::AdviceSearch::OutcomeText(search.Base()->result) << "\n";
        // The diagnosis line is left out when the finding has no text.
        if (const std::string told = game::RunDiagnosis::Text(search.Base()->result.finding); !told.empty())
            out << "diagnosis " << told << "\n";
        for (const game::AdviceTrial& trial : search.Tried())
            out << "tried " << EditsText(trial.edits) << " → "
                << game::AdviceSearch::OutcomeText(trial.result) << "\n";
        // The "verified" line needs no test of its own, since a best design that failed the check
        // has already returned above.
        if (best)
            out << "best " << game::AdviceSearch::SuggestionText(*best) << "\n"
                << "verified the editor's own test run gives the same result, time and stars\n";
        else
            out << "best none: no change of one" << (options.maxEdits > 1 ? " or two edits" : " edit")
                << " does better\n";
    }

    // Without a better design the file is not opened, so an existing one keeps its content instead
    // of being truncated.
    if (best && options.out) {
        std::ofstream file(*options.out, std::ios::binary | std::ios::trunc);
        file << game::BlueprintJson::Write(best->design);
        // Flushing first brings out errors of buffered writes, such as a full disk. A failed open
        // also leaves the stream in a failed state, so the one test below covers both.
        file.flush();
        if (!file) {
            err << "vantorel advise: cannot write " << options.out->string() << "\n";
            return 1;
        }
    }
    return best ? 0 : 1;
}

} // namespace app
