// The editor's advice: the run's watch, the card's lines and the search's slices.
#include "game/build/advice/editor_advice.hpp"

#include "game/domain/text_format.hpp"

namespace game {

void EditorAdvice::RunStarted() {
    // _runSucceeded keeps its old value here; CardLine() tests _running first, and RunFinished()
    // overwrites the flag before the card can read it.
    _diagnosis = RunDiagnosis{};
    _running = true;
    _search.reset();
    _searched.reset();
    _best.reset();
}

// Frames outside a run are dropped, so the diagnosis stays as the run left it for CardLine().
void EditorAdvice::ObserveRun(const RunObservation& frame) {
    if (_running)
        _diagnosis.Observe(frame);
}

void EditorAdvice::RunFinished(bool success, const EditableBlueprint& launched,
                               const S2LevelDefinition& level, const BuildRules& rules,
                               const S0PrototypeConfig& config) {
    _running = false;
    _runSucceeded = success;
    if (!success)
        StartSearch(launched, level, rules, config);
}

void EditorAdvice::Request(const EditableBlueprint& design, const S2LevelDefinition& level,
                           const BuildRules& rules, const S0PrototypeConfig& config) {
    // Asking again for the design under search keeps the progress made; once that search is done,
    // the same request starts a new one.
    if (Searching() && _searched && *_searched == design)
        return;
    StartSearch(design, level, rules, config);
}

void EditorAdvice::StartSearch(const EditableBlueprint& design, const S2LevelDefinition& level,
                               const BuildRules& rules, const S0PrototypeConfig& config) {
    _best.reset();
    _searched = design.Clone();
    _search = std::make_unique<AdviceSearch>(level, rules, design, config);
}

void EditorAdvice::Advance(const EditableBlueprint& current) {
    if (!_searched)
        return;
    // Compared before the slice is spent, because a suggestion holds only for the design it was
    // searched from. A finished search is dropped here too.
    if (!(current == *_searched)) {
        _search.reset();
        _searched.reset();
        _best.reset();
        return;
    }
    if (_search && !_search->Done() && _search->Advance(SliceBudget))
        _best = _search->Best();
}

std::string EditorAdvice::LiveLine() const {
    // A slow climb may still make it: while the car moves on, only what stops it is told.
    if (!_running || _diagnosis.Live().kind == RunFindingKind::LowPower)
        return {};
    return RunDiagnosis::Text(_diagnosis.Live());
}

// Uses Summary() where LiveLine() uses Live(), so a car that slowed on a climb and then stood can
// be reported as short of power instead of stuck.
std::string EditorAdvice::CardLine() const {
    // A finish needs no explaining, even when the car struggled on the way.
    if (_running || _runSucceeded)
        return {};
    return RunDiagnosis::Text(_diagnosis.Summary());
}

std::string EditorAdvice::AdviceLine() const {
    if (!_search)
        return {};
    const AdviceProgress progress = _search->Progress();
    // Progress is shown until the search is done, even if _best is already set; Suggestion() does
    // not wait.
    if (!_search->Done())
        return Format("正在试验小改动：{0}/{1}", {progress.tried, progress.planned});
    if (_best)
        return AdviceSearch::SuggestionText(*_best);
    // One trial is left out of the count: 21 tried reads as 20, and 0 stays 0.
    return Format("试过 {0} 种小改动，没有找到更好的方案", {std::max(progress.tried - 1, 0)});
}

std::string EditorAdvice::SearchCount() const {
    if (!_search || _search->Done())
        return {};
    const AdviceProgress progress = _search->Progress();
    return Format("{0}/{1}", {progress.tried, progress.planned});
}

std::string EditorAdvice::SuggestionLabel() const {
    if (!_best)
        return {};
    std::string label;
    // The joiner goes before every edit but the first: A, B, C gives "A，再B，再C".
    for (const std::string& edit : _best->edits)
        label += (label.empty() ? "" : "，再") + edit;
    return label;
}

} // namespace game
