// The six construction milestones: their keys, titles and points, the condition each sets on a design,
// and the texts of their toast and of the HUD's progress line.
#pragma once

#include "game/build/editor/design_readout.hpp"
#include "game/domain/blueprint_analysis.hpp"
#include "game/domain/build_rules.hpp"
#include "game/domain/editable_blueprint.hpp"
#include "game/domain/s0_prototype_config.hpp"

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

namespace game {

struct ConstructionMilestone {
    /// Also the last part of the stored award's key, so never respelled.
    std::string_view key;
    std::string_view title;
    std::int32_t points = 0;
};

class ConstructionMilestoneRules {
public:
    static constexpr std::size_t Count = 6;
    /// In the order they are evaluated and paid.
    static constexpr std::array<ConstructionMilestone, Count> Milestones = {{
        {"frame", "结构连通", 10},
        {"wheels", "轮组已锁定", 10},
        {"engine", "动力上线", 10},
        {"preflight", "发车检查通过", 15},
        {"balance", "重心处于轮胎之间", 10},
        {"budget", "成本效率达成", 10},
    }};
    /// How far a wheel or an engine may sit from the frame and still count as mounted, metres.
    static constexpr float AttachTolerance = BlueprintAnalysis::AttachTolerance;

    /// At least one beam, and every beam joined to the frame of the first.
    static bool FrameConnected(const EditableBlueprint& blueprint);
    /// At least two wheels, all mounted, no two overlapping.
    static bool WheelsReady(const EditableBlueprint& blueprint, const BuildRules& rules,
                            const S0PrototypeConfig& config);
    /// At least one engine, all mounted.
    static bool EnginesReady(const EditableBlueprint& blueprint);
    static bool PreflightClean(const EditableBlueprint& blueprint, const BuildRules& rules,
                               const S0PrototypeConfig& config);
    /// Wheels ready and the centre of mass between the outermost wheels (ends included).
    static bool CenterBetweenWheels(const EditableBlueprint& blueprint, const BuildRules& rules,
                                    const S0PrototypeConfig& config);
    /// Wheels and engines ready and the cost within the level's three-star cost (+0.001).
    static bool BudgetEfficient(const EditableBlueprint& blueprint, const BuildRules& rules,
                                const S0PrototypeConfig& config, float threeStarCost);

    /// Whether each milestone's condition holds, in table order.
    static std::array<bool, Count> Conditions(const EditableBlueprint& blueprint, const BuildRules& rules,
                                              const S0PrototypeConfig& config, float threeStarCost);
    /// The same from the design's readout (worked out under the same rules and configuration), which
    /// already holds every check the conditions need: a big design is then checked once, not again here.
    static std::array<bool, Count> Conditions(const EditableBlueprint& blueprint,
                                              const DesignReadout& readout, float threeStarCost);

    /// Keeps `reached` equal to the milestones met: forgets `key` when not achieved, adds it when
    /// achieved. True only when the key was added now, the one moment a milestone may pay.
    static bool Track(std::set<std::string>& reached, std::string_view key, bool achieved);

    /// "title  +points 工程分".
    static std::string ToastText(std::string_view title, std::int32_t awarded);
    /// "✓" for a reached milestone, "○" otherwise.
    static std::string_view Mark(bool reached);
    /// The HUD's progress line: five marks (no budget mark) and the stored points total.
    static std::string Summary(const std::set<std::string>& reached, std::int32_t totalPoints);

private:
    /// Whether x lies between the leftmost and the rightmost wheel; the design has wheels.
    static bool CenterLiesBetweenWheels(const EditableBlueprint& blueprint, float x);
};

} // namespace game
