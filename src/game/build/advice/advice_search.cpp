// The search's rounds: the player's design, then every one-change design, then second changes on the
// one-change designs that got furthest; each design's trial stepped within the caller's time budget.
#include "game/build/advice/advice_search.hpp"

#include "game/domain/blueprint_json.hpp"
#include "game/domain/text_format.hpp"

#include <algorithm>

namespace game {

namespace {

/// How far a failed design got, for choosing which to change a second time.
bool GotFurther(const AdviceTrial& a, const AdviceTrial& b) {
    // Success comes before distance, so a design that finished but did not beat a successful base
    // still sorts ahead of the failures. Checkpoints come next, and the furthest x only separates
    // runs with equal checkpoints.
    if (a.result.success != b.result.success)
        return a.result.success;
    if (a.result.checkpoints != b.result.checkpoints)
        return a.result.checkpoints > b.result.checkpoints;
    return a.result.furthestX > b.result.furthestX;
}

/// Smallest change first, then most stars, then the fastest.
bool Better(const AdviceTrial& a, const AdviceTrial& b) {
    if (a.edits.size() != b.edits.size())
        return a.edits.size() < b.edits.size();
    if (a.result.stars != b.result.stars)
        return a.result.stars > b.result.stars;
    // The comparison is strict, so neither of two equal trials is better. Best then keeps the one
    // that ran first.
    return a.result.elapsed < b.result.elapsed;
}

std::string Stars(std::int32_t stars) {
    std::string text;
    for (std::int32_t i = 0; i < stars; ++i)
        text += "★";
    return text;
}

} // namespace

AdviceSearch::AdviceSearch(const S2LevelDefinition& level, const BuildRules& rules,
                           const EditableBlueprint& design, const S0PrototypeConfig& config,
                           AdviceSettings settings)
    : _level(level), _rules(rules), _config(config), _settings(settings),
      _host(std::make_unique<TrialHost>()) {
    // A setting of 0 still gives one round of changes, and 5 gives two. PlanRound compares its
    // depth with this clamped value.
    _settings.maxEdits = std::clamp(_settings.maxEdits, 1, 2);
    // The first entry has no edits and no plan, which marks it as the player's design. `_planned`
    // starts at 1 to count it.
    _queue.push_back(Pending{{}, std::make_shared<const EditableBlueprint>(design.Clone()), std::nullopt});
}

AdviceSearch::~AdviceSearch() = default;

bool AdviceSearch::Advance(std::chrono::microseconds budget) {
    const auto deadline = std::chrono::steady_clock::now() + budget;
    while (!Done()) {
        if (!_run) {
            // An empty queue with no run under way means the round is over. PlanRound then either
            // queues more designs or sets `_done`, so the loop cannot spin here.
            if (_queue.empty()) {
                PlanRound();
                continue;
            }
            Pending next = std::move(_queue.front());
            _queue.pop_front();
            // The change is made only now, so that planning a round costs next to nothing in a slice.
            std::optional<EditableBlueprint> design =
                next.plan ? DesignEdits::Apply(*next.plan, *next.start, _rules, _config)
                          : next.start->Clone();
            // A plan drops out if Apply refuses it or its design's text was seen before, including
            // the player's own. Dropped plans stay counted in `_planned`, so `tried` may end below
            // it. The deadline is checked here too, because a long row of dropped plans would
            // otherwise overrun the slice.
            if (!design || !_seen.insert(BlueprintJson::Write(*design)).second) {
                if (std::chrono::steady_clock::now() >= deadline)
                    break;
                continue;
            }
            if (next.plan)
                next.edits.push_back(next.plan->label);
            // The run is built on `_current->design`, so `_current` is filled first. Both here and
            // in Cancel the run is reset before `_current`.
            _current = Running{std::move(next.edits), std::move(*design)};
            // The player's own design runs to the judge's end: its result is what the changes must beat.
            TrialSettings trial;
            trial.giveUpWhenStuckFor = _current->edits.empty() ? 0.0f : _settings.giveUpWhenStuckFor;
            _run = std::make_unique<TrialRun>(*_host, _level, _rules, _current->design, _config, trial);
        }
        // A run that reaches the deadline unfinished stays in `_run`, and the next Advance skips
        // the queue and steps it further.
        const bool finished = _run->StepUntil(deadline);
        if (finished) {
            Record(AdviceTrial{std::move(_current->edits), std::move(_current->design), _run->Result()});
            _run.reset();
            _current.reset();
        }
        if (std::chrono::steady_clock::now() >= deadline)
            break;
    }
    return Done();
}

void AdviceSearch::RunToEnd() {
    while (!Advance(std::chrono::seconds(1))) {
    }
}

void AdviceSearch::Cancel() {
    // Setting the flag makes Done() true, so a later Advance returns at once. `_base` and `_tried`
    // are left alone, which is why Best still answers after a cancel.
    _cancelled = true;
    _run.reset();
    _current.reset();
    _queue.clear();
}

void AdviceSearch::Record(AdviceTrial trial) {
    // Empty edits identify the player's design. Changed designs carry at least one label, so they
    // never replace the base.
    if (trial.edits.empty())
        _base = std::move(trial);
    else
        _tried.push_back(std::move(trial));
}

void AdviceSearch::PlanRound() {
    // `_depth` counts the rounds already planned. With `maxEdits` 2 the first two calls can plan
    // rounds and the third ends the search.
    if (!_base || _depth >= _settings.maxEdits) {
        _done = true;
        return;
    }
    // Once a round has a design that does better, a bigger change cannot be the smaller answer.
    if (_depth > 0 && Best()) {
        _done = true;
        return;
    }
    // These pointers reach into `_base` and `_tried`. They hold because nothing is recorded while
    // a round is planned; a push to `_tried` could move its elements.
    std::vector<const AdviceTrial*> starts;
    if (_depth == 0) {
        starts.push_back(&*_base);
    } else {
        for (const AdviceTrial& trial : _tried)
            if (trial.edits.size() == static_cast<std::size_t>(_depth) && trial.result.launched)
                starts.push_back(&trial);
        // A stable sort keeps equal trials in the order they ran, so the cut to
        // `secondEditBreadth` falls the same way for the same results.
        std::stable_sort(starts.begin(), starts.end(),
                         [](const AdviceTrial* a, const AdviceTrial* b) { return GotFurther(*a, *b); });
        if (starts.size() > static_cast<std::size_t>(_settings.secondEditBreadth))
            starts.resize(static_cast<std::size_t>(_settings.secondEditBreadth));
    }
    ++_depth;
    const std::size_t before = _queue.size();
    for (const AdviceTrial* start : starts) {
        // One copy is shared by all the plans made from this start. Apply clones it before
        // changing anything, so no plan sees another's change.
        auto design = std::make_shared<const EditableBlueprint>(start->design.Clone());
        for (DesignEditPlan& plan : DesignEdits::Plan(*design, _rules)) {
            // The same change again mostly repeats or undoes the first; swaps and added wheels may pair.
            if (!start->edits.empty() && plan.label == start->edits.back() &&
                plan.kind != DesignEditKind::SwapWheelSize && plan.kind != DesignEditKind::AddWheel)
                continue;
            _queue.push_back(Pending{start->edits, design, std::move(plan)});
        }
    }
    // If the player's design yields 30 plans, the total goes from 1 to 31, and a second round adds
    // its own on top.
    _planned += static_cast<int>(_queue.size() - before);
    if (_queue.empty())
        _done = true;
}

AdviceProgress AdviceSearch::Progress() const {
    AdviceProgress progress;
    progress.tried = static_cast<int>(_tried.size()) + (_base ? 1 : 0);
    progress.planned = _planned;
    progress.depth = _depth;
    progress.done = _done;
    progress.cancelled = _cancelled;
    return progress;
}

// An equal result does not beat the base. Against a base of 2 stars in 14.2 s, 3 stars in 20 s
// wins, and so do 2 stars in 14.0 s, but 2 stars in 14.2 s do not.
bool AdviceSearch::Beats(const TrialResult& trial, const TrialResult& base) {
    if (!trial.success)
        return false;
    if (!base.success)
        return true;
    if (trial.stars != base.stars)
        return trial.stars > base.stars;
    return trial.elapsed < base.elapsed;
}

std::optional<AdviceTrial> AdviceSearch::Best() const {
    if (!_base)
        return std::nullopt;
    const AdviceTrial* best = nullptr;
    for (const AdviceTrial& trial : _tried)
        if (Beats(trial.result, _base->result) && (best == nullptr || Better(trial, *best)))
            best = &trial;
    if (best == nullptr)
        return std::nullopt;
    // The design is cloned, so the caller's copy does not depend on `_tried`, which may still
    // grow.
    return AdviceTrial{best->edits, best->design.Clone(), best->result};
}

std::string AdviceSearch::OutcomeText(const TrialResult& r) {
    if (!r.launched)
        return "无法发车：" + r.result;
    if (r.success)
        return Format("通过，用时 {0:F1} 秒，{1}", {r.elapsed, Stars(r.stars)});
    const std::string told = RunDiagnosis::Text(r.finding);
    if (r.gaveUp)
        return "未通过：" + (told.empty() ? std::string("车辆停滞") : told);
    return "未通过：" + r.result;
}

std::string AdviceSearch::SuggestionText(const AdviceTrial& trial) {
    std::string edits;
    // Two edits A and B read "试过：A，再B → " followed by the outcome.
    for (const std::string& edit : trial.edits)
        edits += (edits.empty() ? "" : "，再") + edit;
    return "试过：" + edits + " → " + OutcomeText(trial.result);
}

} // namespace game
