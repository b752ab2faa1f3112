// The advice as the editor shows it: what the running car shows (a live line once it is stuck), the
// diagnosis under the judge's text on the result card, and the search for a better design after a
// failure or on request, a slice per frame, until the player changes the design. Holds no scene object:
// the editor hands it the car and the design, and asks it for texts and for the suggested design.
#pragma once

#include "game/build/advice/advice_search.hpp"
#include "game/build/advice/run_diagnosis.hpp"
#include "game/domain/build_rules.hpp"
#include "game/domain/editable_blueprint.hpp"
#include "game/domain/s0_prototype_config.hpp"
#include "game/flow/s2_level_definition.hpp"

#include <chrono>
#include <memory>
#include <optional>
#include <string>

namespace game {

class EditorAdvice {
public:
    /// Game-thread time the search may take in one frame.
    static constexpr std::chrono::microseconds SliceBudget{3000};

    /// A run starts (launch or restart): its watch begins afresh and any search stops.
    void RunStarted();
    /// One frame of the running car that the judge let go on, as VehicleObserver read it.
    void ObserveRun(const RunObservation& frame);
    /// The run ended. After a failure the search starts on the design that drove.
    void RunFinished(bool success, const EditableBlueprint& launched, const S2LevelDefinition& level,
                     const BuildRules& rules, const S0PrototypeConfig& config);
    /// Starts a search on `design` on the player's request (after a success: for more stars).
    void Request(const EditableBlueprint& design, const S2LevelDefinition& level, const BuildRules& rules,
                 const S0PrototypeConfig& config);
    /// One slice of the search, when one is on. A design that is no longer the one searched (the
    /// player edited, undid or took the advice) ends the search and drops its result.
    void Advance(const EditableBlueprint& current);

    /// What the watch of the current (or last) run has seen: every frame the judge let go on.
    const RunDiagnosis& Diagnosis() const { return _diagnosis; }
    /// While a run goes on: the diagnosis's line once something holds (a stuck car after 3 s), else empty.
    std::string LiveLine() const;
    /// For the result card of a failed run, under the judge's text: what the run showed, or empty.
    std::string CardLine() const;
    /// For the result card: the search's progress, its suggestion, or that nothing better was found;
    /// empty when no search was made.
    std::string AdviceLine() const;
    /// How far the search under way has come, as "5/21"; empty when none is under way.
    std::string SearchCount() const;
    bool Searching() const { return _search != nullptr && !_search->Done(); }
    /// The tested design to offer, once the search found one.
    const EditableBlueprint* Suggestion() const { return _best ? &_best->design : nullptr; }
    /// The change's own words, for the message after it is applied.
    std::string SuggestionLabel() const;

private:
    void StartSearch(const EditableBlueprint& design, const S2LevelDefinition& level, const BuildRules& rules,
                     const S0PrototypeConfig& config);

    RunDiagnosis _diagnosis;
    bool _running = false;
    bool _runSucceeded = false;
    std::unique_ptr<AdviceSearch> _search;
    std::optional<EditableBlueprint> _searched; // the design the search started from
    std::optional<AdviceTrial> _best;
};

} // namespace game
