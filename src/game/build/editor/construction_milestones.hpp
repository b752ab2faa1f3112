// Construction milestones: the building goals that pay engineering points once per level, seeded without
// pay when the level opens and judged after every change of the design.
#pragma once

#include "game/flow/s2_level_definition.hpp"
#include "game/flow/s2_progress.hpp"

#include <cstdint>
#include <set>
#include <string>
#include <string_view>

namespace game {

class DesignSession;
struct EditorRewards;

class ConstructionMilestones {
public:
    /// The level, the session whose design is judged and the progress that pays; all outlive this part.
    void Attach(const S2LevelDefinition& level, const DesignSession& session, S2Progress progress);

    /// What the opened design already meets counts as reached, unpaid: reopening a level pays nothing.
    void SeedConstructionMilestones();
    /// Pays each milestone the current design newly meets, with a toast.
    void EvaluateConstructionMilestones(EditorRewards& rewards);
    /// "✓" for a reached milestone, "○" otherwise.
    std::string MilestoneMark(std::string_view key) const;
    /// The top bar's line of marks and the points total.
    std::string BuildMilestoneSummary(std::int32_t engineeringPoints) const;

    const std::set<std::string>& Reached() const { return _constructionMilestones; }
    /// Points the milestones paid in this scene.
    std::int32_t RewardPoints() const { return _constructionRewardPoints; }

private:
    void TrackConstructionMilestone(std::string_view key, bool achieved, std::string_view title,
                                    std::int32_t points, EditorRewards& rewards);

    const S2LevelDefinition* _level = nullptr;
    const DesignSession* _session = nullptr;
    S2Progress _progress;
    std::set<std::string> _constructionMilestones;
    std::int32_t _constructionRewardPoints = 0;
};

} // namespace game
