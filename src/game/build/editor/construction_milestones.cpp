// Construction milestones: the building goals that pay engineering points once per level, seeded
// without pay at scene start and judged after every change of the design.
#include "game/build/editor/construction_milestone_rules.hpp"
#include "game/build/editor/s1_build_editor_controller.hpp"
#include "game/build/editor/test_run_judge.hpp"
#include "game/flow/s2_progress.hpp"

namespace game {

bool S1BuildEditorController::WheelsReady(const EditableBlueprint& blueprint) const {
    return ConstructionMilestoneRules::WheelsReady(blueprint, rules, config);
}

bool S1BuildEditorController::EnginesReady(const EditableBlueprint& blueprint) const {
    return ConstructionMilestoneRules::EnginesReady(blueprint);
}

bool S1BuildEditorController::CenterBetweenWheels(const EditableBlueprint& blueprint) const {
    return ConstructionMilestoneRules::CenterBetweenWheels(blueprint, rules, config);
}

bool S1BuildEditorController::BudgetEfficient(const EditableBlueprint& blueprint) const {
    return ConstructionMilestoneRules::BudgetEfficient(blueprint, rules, config, _level.threeStarCost);
}

void S1BuildEditorController::SeedConstructionMilestones() {
    // What the opened design already meets counts as reached, unpaid: reopening a level pays nothing.
    const auto met =
        ConstructionMilestoneRules::Conditions(_history->Current(), rules, config, _level.threeStarCost);
    for (std::size_t i = 0; i < ConstructionMilestoneRules::Count; ++i)
        if (met[i])
            _constructionMilestones.emplace(ConstructionMilestoneRules::Milestones[i].key);
}

void S1BuildEditorController::EvaluateConstructionMilestones() {
    if (!_history || _level.id <= 0)
        return;
    const auto met =
        ConstructionMilestoneRules::Conditions(_history->Current(), rules, config, _level.threeStarCost);
    for (std::size_t i = 0; i < ConstructionMilestoneRules::Count; ++i) {
        const ConstructionMilestone& milestone = ConstructionMilestoneRules::Milestones[i];
        TrackConstructionMilestone(milestone.key, met[i], milestone.title, milestone.points);
    }
}

void S1BuildEditorController::TrackConstructionMilestone(std::string_view key, bool achieved,
                                                         std::string_view title, std::int32_t points) {
    if (!ConstructionMilestoneRules::Track(_constructionMilestones, key, achieved))
        return;
    // The store remembers the award for good, so a milestone met again pays nothing the second time.
    const std::int32_t awarded = S2Progress::AwardMilestone(_level.id, key, points);
    if (awarded <= 0)
        return;
    _constructionRewardPoints += awarded;
    _engineeringPoints = S2Progress::EngineeringPoints();
    _rewardToastText = ConstructionMilestoneRules::ToastText(title, awarded);
    _rewardToastTime = TestRunJudge::ToastSeconds;
}

std::string S1BuildEditorController::MilestoneMark(std::string_view key) const {
    return std::string(ConstructionMilestoneRules::Mark(_constructionMilestones.contains(std::string(key))));
}

std::string S1BuildEditorController::BuildMilestoneSummary() const {
    return ConstructionMilestoneRules::Summary(_constructionMilestones, _engineeringPoints);
}

} // namespace game
