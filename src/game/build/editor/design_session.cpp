// Opening a level's design, the one road every edit takes, and storing the design.
#include "game/build/editor/design_session.hpp"

#include "game/domain/blueprint_metrics_calculator.hpp"
#include "game/domain/text_format.hpp"

#include <utility>

namespace game {

void DesignSession::Configure(const S0PrototypeConfig& prototypeConfig, const BuildRules& buildRules) {
    config = prototypeConfig;
    rules = buildRules;
}

void DesignSession::Open(const S2LevelDefinition& level, S2Progress progress, std::function<void()> changed) {
    _progress = progress;
    _levelId = level.id;
    std::optional<EditableBlueprint> design = _progress.LoadBlueprint(level.id);
    _keepUnreadableStoredDesign = !design && _progress.HasStoredBlueprint(level.id);
    _awaitingInheritanceChoice = false;
    if (!design) {
        std::optional<EditableBlueprint> previous =
            level.id >= 2 ? _progress.LoadBlueprint(level.id - 1) : std::nullopt;
        if (previous) {
            design = previous->Clone();
            _awaitingInheritanceChoice = true;
        } else {
            design.emplace();
            design->id = Format("level-{0}-player", {level.id});
        }
    }
    _history.emplace(std::move(*design));
    _history->Changed().Add([this, changed = std::move(changed)] {
        // The first change replaces the unreadable text: it is set aside first, never lost.
        ReplaceUnreadableStoredDesign();
        _readout.reset();
        if (changed)
            changed();
    });
}

bool DesignSession::Execute(const BlueprintHistory::Mutation& action, std::string_view success,
                            std::string_view failure) {
    // On success the history raises Changed before it returns, so the view, the stored copy and the
    // milestones are already up to date here.
    if (!_history->Execute(action)) {
        _message = failure;
        ++_refusalCount;
        return false;
    }
    const float cost = BlueprintMetricsCalculator::Calculate(_history->Current().ToRuntime(), config).Cost();
    if (cost > rules.budget + BuildRules::BudgetTolerance)
        _message = Format("材料超出：超过预算 {0:F1} C，请减少材料后发车", {cost - rules.budget});
    else
        _message = success;
    return true;
}

void DesignSession::ReplaceUnreadableStoredDesign() {
    if (std::exchange(_keepUnreadableStoredDesign, false))
        _progress.SetAsideBlueprint(_levelId);
}

void DesignSession::StoreAfterChange() {
    // Nothing is stored while the carry-over prompt is open: the player has not taken the copy yet. A
    // stored text that could not be read is not replaced by the blank design that stands in for it.
    if (_levelId > 0 && !_awaitingInheritanceChoice && !_keepUnreadableStoredDesign)
        _progress.SaveBlueprint(_levelId, _history->Current());
}

void DesignSession::StoreOnLeaving() {
    // The edited design, not the launch copy, and in every mode, the carry-over prompt's included. A
    // stored text that could not be read stays until the player changes something.
    if (_levelId > 0 && !_keepUnreadableStoredDesign)
        _progress.SaveBlueprint(_levelId, _history->Current());
}

const DesignReadout& DesignSession::Readout() const {
    // The GUI runs several passes a frame and the design changes only through the history, which drops
    // this on every change: worked out once per design and per build bounds (they grow with the canvas).
    if (!_readout || !(_readoutBounds == rules.buildBounds)) {
        _readout = DesignReadout::Of(_history->Current(), config, rules);
        _readoutBounds = rules.buildBounds;
    }
    return *_readout;
}

} // namespace game
