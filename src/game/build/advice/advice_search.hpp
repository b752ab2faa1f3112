// The advice: small changes of the player's own design tried in the game's own test run, off screen, a
// few milliseconds at a time so that it can share the game's thread with the frames. The best change
// is the smallest that does better than the player's design (a finish after a failure, more stars or a
// faster finish after a success), then the one with the most stars, then the fastest.
#pragma once

#include "game/build/advice/design_edit.hpp"
#include "game/build/advice/trial_run.hpp"
#include "game/domain/build_rules.hpp"
#include "game/domain/editable_blueprint.hpp"
#include "game/domain/s0_prototype_config.hpp"
#include "game/flow/s2_level_definition.hpp"

#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace game {

struct AdviceSettings {
    /// Changes per suggestion: 1 or 2.
    int maxEdits = 2;
    /// How many of the one-change designs that got furthest are tried with a second change.
    int secondEditBreadth = 6;
    /// A trial car stuck this long is given up on (it can no longer be the answer).
    float giveUpWhenStuckFor = 4.0f;
};

/// One design the search ran: the changes that made it and what its run showed.
struct AdviceTrial {
    std::vector<std::string>
        edits; ///< the player's words for each change, in order; empty: the design itself
    EditableBlueprint design;
    TrialResult result;
};

struct AdviceProgress {
    int tried = 0;   ///< designs run to their end
    int planned = 0; ///< designs known so far (grows when second changes are planned)
    int depth = 0;   ///< changes per design in the round under way (0: the player's design)
    bool done = false;
    bool cancelled = false;
};

class AdviceSearch {
public:
    /// `rules` are the editor's rules for the level; `design` is copied.
    AdviceSearch(const S2LevelDefinition& level, const BuildRules& rules, const EditableBlueprint& design,
                 const S0PrototypeConfig& config = {}, AdviceSettings settings = {});
    ~AdviceSearch();
    AdviceSearch(const AdviceSearch&) = delete;
    AdviceSearch& operator=(const AdviceSearch&) = delete;

    /// Works for about `budget` of wall time (at least one frame of one trial), then returns; true once
    /// the search is over. Call again to go on where it stopped.
    bool Advance(std::chrono::microseconds budget);
    void RunToEnd();
    /// Stops for good (the player changed the design); what was found so far stays readable.
    void Cancel();

    AdviceProgress Progress() const;
    bool Done() const { return _done || _cancelled; }
    /// The player's own design's run (once tried).
    const std::optional<AdviceTrial>& Base() const { return _base; }
    /// Every changed design run so far, in the order they ran.
    const std::vector<AdviceTrial>& Tried() const { return _tried; }
    /// The best change that does better than the player's design, once the search is done.
    std::optional<AdviceTrial> Best() const;
    /// Whether `trial` does better than `base`.
    static bool Beats(const TrialResult& trial, const TrialResult& base);

    /// "试过：把后轮换成大轮 → 通过，用时 14.2 秒，★★"
    static std::string SuggestionText(const AdviceTrial& trial);
    /// The measured outcome alone: "通过，用时 14.2 秒，★★" or the reason it failed.
    static std::string OutcomeText(const TrialResult& result);

private:
    /// A design still to run: `plan` made on `start` (none: `start` itself), after the changes `edits`.
    struct Pending {
        std::vector<std::string> edits;
        std::shared_ptr<const EditableBlueprint> start;
        std::optional<DesignEditPlan> plan;
    };
    struct Running {
        std::vector<std::string> edits;
        EditableBlueprint design;
    };
    void PlanRound();
    void Record(AdviceTrial trial);

    S2LevelDefinition _level;
    BuildRules _rules;
    S0PrototypeConfig _config;
    AdviceSettings _settings;
    std::unique_ptr<TrialHost> _host;
    std::deque<Pending> _queue;
    std::optional<Running> _current;
    std::set<std::string> _seen; // the texts of the designs run or queued to run
    std::unique_ptr<TrialRun> _run;
    std::optional<AdviceTrial> _base;
    std::vector<AdviceTrial> _tried;
    int _depth = 0;
    int _planned = 1;
    bool _done = false;
    bool _cancelled = false;
};

} // namespace game
