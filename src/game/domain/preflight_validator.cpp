#include "game/domain/preflight_validator.hpp"

#include "game/domain/blueprint_metrics_calculator.hpp"
#include "game/domain/text_format.hpp"

#include <algorithm>
#include <cstdio>

namespace game {

namespace {

std::string Fixed(float value, int decimals) {
    return FormatFixed(static_cast<double>(value), decimals);
}

// Attachment tolerance of wheels and engines, metres.
constexpr float AttachTolerance = 0.06f;

} // namespace

std::vector<std::string> PreflightValidator::Validate(const EditableBlueprint& blueprint,
                                                      const S0PrototypeConfig& config,
                                                      const BuildRules& rules) {
    std::vector<std::string> messages;
    const auto nodeCount = static_cast<long long>(blueprint.nodes.size());
    const auto beamCount = static_cast<long long>(blueprint.beams.size());
    const auto wheelCount = static_cast<long long>(blueprint.wheels.size());
    const auto engineCount = static_cast<long long>(blueprint.engines.size());

    if (beamCount == 0) {
        messages.emplace_back("至少画一根车架梁");
    }
    if (wheelCount < 2) {
        messages.push_back("至少安装两个轮胎（还差 " + std::to_string(2 - wheelCount) + " 个）");
    }
    if (engineCount == 0) {
        messages.emplace_back("至少安装一个发动机");
    }
    if (nodeCount > rules.maxNodes) {
        messages.push_back("节点超过上限 " + std::to_string(rules.maxNodes));
    }
    if (beamCount > rules.maxBeams) {
        messages.push_back("梁超过上限 " + std::to_string(rules.maxBeams));
    }
    if (wheelCount > rules.maxWheels) {
        messages.push_back("轮胎超过上限 " + std::to_string(rules.maxWheels));
    }
    if (engineCount > rules.maxEngines) {
        messages.push_back("发动机超过上限 " + std::to_string(rules.maxEngines));
    }

    const VehicleBlueprint runtime = blueprint.ToRuntime();
    const float cost = BlueprintMetricsCalculator::Calculate(runtime, config).Cost();
    if (cost > rules.budget + 0.001f) {
        messages.push_back("超出预算 " + Fixed(cost, 1) + "/" + Fixed(rules.budget, 0));
    }
    for (const EditableNode& node : blueprint.nodes) {
        if (!rules.buildBounds.Contains(node.position)) {
            messages.emplace_back("车架超出建造区域");
        }
    }
    for (const BeamData& beam : runtime.beams) {
        if (beam.Length() < rules.minimumBeamLength) {
            messages.emplace_back("存在过短车架梁");
        }
    }

    const auto unattachedWheels =
        std::count_if(blueprint.wheels.begin(), blueprint.wheels.end(),
                      [&](const auto& w) { return !IsAttached(blueprint, w.position, AttachTolerance); });
    if (unattachedWheels > 0) {
        messages.push_back(std::to_string(unattachedWheels) + " 个轮胎未连接车架");
    }
    const auto unattachedEngines =
        std::count_if(blueprint.engines.begin(), blueprint.engines.end(),
                      [&](const auto& e) { return !IsAttached(blueprint, e.position, AttachTolerance); });
    if (unattachedEngines > 0) {
        messages.push_back(std::to_string(unattachedEngines) + " 个发动机未连接车架");
    }
    if (const int overlaps = CountWheelInterferences(blueprint, rules, config); overlaps > 0) {
        messages.push_back(std::to_string(overlaps) + " 处轮胎距离过近，会产生碰撞干涉");
    }
    if (beamCount > 0 && !DisconnectedBeamIds(blueprint).empty()) {
        messages.emplace_back("存在红色孤立车架");
    }
    return messages;
}

bool PreflightValidator::IsAttached(const EditableBlueprint& blueprint, Vec2 position, float tolerance) {
    for (const EditableBeam& beam : blueprint.beams) {
        const Vec2 a = NodePosition(blueprint, beam.nodeA);
        const Vec2 b = NodePosition(blueprint, beam.nodeB);
        const Vec2 ab = b - a;
        const float lengthSquared = ab.LengthSquared();
        Vec2 closest = a;
        if (lengthSquared >= 1e-6f) {
            const float t = std::clamp((position - a).Dot(ab) / lengthSquared, 0.0f, 1.0f);
            closest = a + ab * t;
        }
        if (Distance(position, closest) <= tolerance) {
            return true;
        }
    }
    return false;
}

Vec2 PreflightValidator::NodePosition(const EditableBlueprint& blueprint, std::int32_t id) {
    for (const EditableNode& node : blueprint.nodes) {
        if (node.id == id) {
            return node.position;
        }
    }
    return Vec2{0.0f, 0.0f};
}

int PreflightValidator::CountWheelInterferences(const EditableBlueprint& blueprint,
                                                const BuildRules& /*rules*/,
                                                const S0PrototypeConfig& config) {
    int count = 0;
    const auto& wheels = blueprint.wheels;
    for (std::size_t i = 0; i < wheels.size(); ++i) {
        for (std::size_t j = i + 1; j < wheels.size(); ++j) {
            const float reach =
                config.WheelRadius(wheels[i].size) + config.WheelRadius(wheels[j].size) - 1e-4f;
            if (Distance(wheels[i].position, wheels[j].position) < reach) {
                ++count;
            }
        }
    }
    return count;
}

std::set<std::int32_t> PreflightValidator::DisconnectedBeamIds(const EditableBlueprint& blueprint) {
    std::set<std::int32_t> disconnected;
    if (blueprint.beams.empty()) {
        return disconnected;
    }
    std::set<std::int32_t> connected{blueprint.beams.front().nodeA, blueprint.beams.front().nodeB};
    bool grew = true;
    while (grew) {
        grew = false;
        for (const EditableBeam& beam : blueprint.beams) {
            if (connected.contains(beam.nodeA) || connected.contains(beam.nodeB)) {
                grew |= connected.insert(beam.nodeA).second;
                grew |= connected.insert(beam.nodeB).second;
            }
        }
    }
    for (const EditableBeam& beam : blueprint.beams) {
        if (!connected.contains(beam.nodeA) || !connected.contains(beam.nodeB)) {
            disconnected.insert(beam.id);
        }
    }
    return disconnected;
}

} // namespace game
