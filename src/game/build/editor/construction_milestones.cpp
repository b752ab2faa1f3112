// Construction milestones: the building goals that pay engineering points once per level, seeded
// without pay at scene start and judged after every change of the design.
#include "game/build/editor/construction_milestones.hpp"

#include "game/build/editor/construction_milestone_rules.hpp"
#include "game/build/editor/design_session.hpp"
#include "game/build/editor/editor_rewards.hpp"
#include "game/build/editor/test_run_judge.hpp"

namespace game {

// Keeps the set of milestones the current design meets and turns each newly met one into points
// and a toast. Attach comes first, since the other steps read the level and session through the
// pointers it stores. Seeding then fills the set without paying, and each evaluation compares the
// design's conditions with that set. The set decides whether a goal is new in this scene, while
// the stored progress decides whether it still earns anything.
void ConstructionMilestones::Attach(const S2LevelDefinition& level, const DesignSession& session,
                                    S2Progress progress) {
    _level = &level;
    _session = &session;
    _progress = progress;
}

void ConstructionMilestones::SeedConstructionMilestones() {
    // Needs an open session, as both the design and its readout come from the session's history.
    const auto met = ConstructionMilestoneRules::Conditions(_session->Current(), _session->Readout(),
                                                            _level->threeStarCost);
    for (std::size_t i = 0; i < ConstructionMilestoneRules::Count; ++i)
        if (met[i])
            _constructionMilestones.emplace(ConstructionMilestoneRules::Milestones[i].key);
}

void ConstructionMilestones::EvaluateConstructionMilestones(EditorRewards& rewards) {
    // A level whose id is not positive earns no awards, and its set of reached milestones stays as
    // it was.
    if (!_session->IsOpen() || _level->id <= 0)
        return;
    const auto met = ConstructionMilestoneRules::Conditions(_session->Current(), _session->Readout(),
                                                            _level->threeStarCost);
    for (std::size_t i = 0; i < ConstructionMilestoneRules::Count; ++i) {
        // The same index picks the condition and the table entry. One edit may meet several goals,
        // which are then paid in table order.
        const ConstructionMilestone& milestone = ConstructionMilestoneRules::Milestones[i];
        TrackConstructionMilestone(milestone.key, met[i], milestone.title, milestone.points, rewards);
    }
}

void ConstructionMilestones::TrackConstructionMilestone(std::string_view key, bool achieved,
                                                        std::string_view title, std::int32_t points,
                                                        EditorRewards& rewards) {
    if (!ConstructionMilestoneRules::Track(_constructionMilestones, key, achieved))
        return;
    // The store remembers the award for good, so a milestone met again pays nothing the second time.
    const std::int32_t awarded = _progress.AwardMilestone(_level->id, key, points);
    // The key stays in the reached set even when nothing is paid, so the progress line still shows
    // the mark.
    if (awarded <= 0)
        return;
    _constructionRewardPoints += awarded;
    // Read back after the award, so the total shown already includes the points just added.
    rewards.engineeringPoints = _progress.EngineeringPoints();
    rewards.ShowToast(ConstructionMilestoneRules::ToastText(title, awarded), TestRunJudge::ToastSeconds);
}

std::string ConstructionMilestones::MilestoneMark(std::string_view key) const {
    return std::string(ConstructionMilestoneRules::Mark(_constructionMilestones.contains(std::string(key))));
}

std::string ConstructionMilestones::BuildMilestoneSummary(std::int32_t engineeringPoints) const {
    return ConstructionMilestoneRules::Summary(_constructionMilestones, engineeringPoints);
}

} // namespace game
