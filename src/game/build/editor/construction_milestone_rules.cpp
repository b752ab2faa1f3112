// The milestones' conditions and texts.
#include "game/build/editor/construction_milestone_rules.hpp"

#include "game/build/blueprint_operations.hpp"
#include "game/domain/blueprint_metrics_calculator.hpp"
#include "game/domain/preflight_validator.hpp"
#include "game/domain/text_format.hpp"

#include <algorithm>

namespace game {

// Judges a design against the milestone conditions by two routes that have to agree. The separate
// checks analyse the blueprint itself, while the conditions worked out from a DesignReadout only
// compare counts already taken. The resulting flags are matched to the milestone table by index,
// so their order is part of the contract. Track then turns one flag at a time into membership of
// the caller's set, which the progress line reads for its marks. Nothing is stored here: the
// caller owns the set.
bool ConstructionMilestoneRules::FrameConnected(const EditableBlueprint& blueprint) {
    return !blueprint.beams.empty() && BlueprintOperations::DisconnectedBeamIds(blueprint).empty();
}

bool ConstructionMilestoneRules::WheelsReady(const EditableBlueprint& blueprint, const BuildRules& rules,
                                             const S0PrototypeConfig& config) {
    // Callers rely on this count too: once the wheels are ready there are at least two, so the
    // search for the outermost wheels has something to find.
    if (blueprint.wheels.size() < 2)
        return false;
    const bool mounted =
        std::all_of(blueprint.wheels.begin(), blueprint.wheels.end(), [&](const auto& wheel) {
            return BlueprintOperations::IsAttached(blueprint, wheel.position, AttachTolerance);
        });
    // Overlaps are counted only when every wheel is mounted, because && stops at the first false.
    return mounted && BlueprintOperations::CountWheelInterferences(blueprint, rules, &config) == 0;
}

bool ConstructionMilestoneRules::EnginesReady(const EditableBlueprint& blueprint) {
    // all_of is true for an empty range, so without this test a design with no engine would pass.
    if (blueprint.engines.empty())
        return false;
    return std::all_of(blueprint.engines.begin(), blueprint.engines.end(), [&](const auto& engine) {
        return BlueprintOperations::IsAttached(blueprint, engine.position, AttachTolerance);
    });
}

bool ConstructionMilestoneRules::PreflightClean(const EditableBlueprint& blueprint, const BuildRules& rules,
                                                const S0PrototypeConfig& config) {
    return PreflightValidator::Validate(blueprint, config, rules).empty();
}

bool ConstructionMilestoneRules::CenterBetweenWheels(const EditableBlueprint& blueprint,
                                                     const BuildRules& rules,
                                                     const S0PrototypeConfig& config) {
    // This comes before the centre of mass is worked out because the comparison below dereferences
    // the outermost wheels, which exist only if the design has wheels.
    if (!WheelsReady(blueprint, rules, config))
        return false;
    return CenterLiesBetweenWheels(
        blueprint, BlueprintMetricsCalculator::Calculate(blueprint.ToRuntime(), config).CenterOfMass().x);
}

bool ConstructionMilestoneRules::CenterLiesBetweenWheels(const EditableBlueprint& blueprint, float x) {
    // The wheels need not be sorted. With wheel centres at x = 3, 1 and 5 the pair found is 1 and
    // 5, so a centre of mass at 5 passes and one at 5.1 does not. Wheel size plays no part. An
    // empty list would give end iterators, which must not be dereferenced.
    const auto [lowest, highest] =
        std::minmax_element(blueprint.wheels.begin(), blueprint.wheels.end(),
                            [](const auto& a, const auto& b) { return a.position.x < b.position.x; });
    return x >= lowest->position.x && x <= highest->position.x;
}

bool ConstructionMilestoneRules::BudgetEfficient(const EditableBlueprint& blueprint, const BuildRules& rules,
                                                 const S0PrototypeConfig& config, float threeStarCost) {
    if (!WheelsReady(blueprint, rules, config) || !EnginesReady(blueprint))
        return false;
    return BlueprintMetricsCalculator::Calculate(blueprint.ToRuntime(), config).Cost() <=
           threeStarCost + BuildRules::BudgetTolerance;
}

std::array<bool, ConstructionMilestoneRules::Count>
ConstructionMilestoneRules::Conditions(const EditableBlueprint& blueprint, const BuildRules& rules,
                                       const S0PrototypeConfig& config, float threeStarCost) {
    // Builds a fresh readout on each call, so a caller that already holds one should use the other
    // overload.
    return Conditions(blueprint, DesignReadout::Of(blueprint, config, rules), threeStarCost);
}

std::array<bool, ConstructionMilestoneRules::Count>
ConstructionMilestoneRules::Conditions(const EditableBlueprint& blueprint, const DesignReadout& readout,
                                       float threeStarCost) {
    // The readout mounts parts with the same tolerance and counts overlaps with the same rules as
    // WheelsReady and EnginesReady.
    static_assert(DesignReadout::MountTolerance == AttachTolerance);
    const bool wheels =
        readout.wheels >= 2 && readout.unmountedWheels == 0 && readout.wheelInterferences == 0;
    const bool engines = readout.engines >= 1 && readout.unmountedEngines == 0;
    // The entries follow the order of Milestones: frame, wheels, engine, preflight, balance,
    // budget. Swapping two would pay one goal under another's key. In the balance entry `wheels`
    // must stay on the left of &&, as it keeps an empty wheel list away from the minimum and
    // maximum search.
    return {
        readout.beams > 0 && readout.disconnectedBeams == 0,
        wheels,
        engines,
        readout.problems.empty(),
        wheels && CenterLiesBetweenWheels(blueprint, readout.metrics.CenterOfMass().x),
        wheels && engines && readout.metrics.Cost() <= threeStarCost + BuildRules::BudgetTolerance,
    };
}

bool ConstructionMilestoneRules::Track(std::set<std::string>& reached, std::string_view key, bool achieved) {
    if (!achieved) {
        // Forgetting the key lets a later return to the goal count as new. For inputs true, true,
        // false, true the results are true, false, false, true.
        reached.erase(std::string(key));
        return false;
    }
    return reached.emplace(key).second;
}

std::string ConstructionMilestoneRules::ToastText(std::string_view title, std::int32_t awarded) {
    return Format("{0}  +{1} 工程分", {title, awarded});
}

std::string_view ConstructionMilestoneRules::Mark(bool reached) {
    return reached ? "✓" : "○";
}

std::string ConstructionMilestoneRules::Summary(const std::set<std::string>& reached,
                                                std::int32_t totalPoints) {
    const auto mark = [&reached](std::string_view key) { return Mark(reached.contains(std::string(key))); };
    return Format(
        "工程进度  结构{0} 轮组{1} 动力{2} 检查{3} 平衡{4}  ·  总工程分 {5}",
        {mark("frame"), mark("wheels"), mark("engine"), mark("preflight"), mark("balance"), totalPoints});
}

} // namespace game
