// The pre-launch check: every rule runs on every call, in a fixed order, and each finding is one message
// written as one format string.
#include "game/domain/preflight_validator.hpp"

#include "game/domain/blueprint_analysis.hpp"
#include "game/domain/blueprint_metrics_calculator.hpp"
#include "game/domain/text_format.hpp"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// Attachment tolerance of wheels and engines, metres.
constexpr float AttachTolerance = BlueprintAnalysis::AttachTolerance;

// The largest coordinate of a corner, ignoring sign. FrameOf scales its rounding margin by it,
// because float error grows with the size of the coordinates.
float MaxAbs(Vec2 v) {
    return std::max(std::abs(v.x), std::abs(v.y));
}

} // namespace

std::vector<std::string> PreflightValidator::Validate(const EditableBlueprint& blueprint,
                                                      const S0PrototypeConfig& config,
                                                      const BuildRules& rules) {
    int wheelInterferences = 0;
    return Validate(blueprint, config, rules, wheelInterferences);
}

std::vector<std::string> PreflightValidator::Validate(const EditableBlueprint& blueprint,
                                                      const S0PrototypeConfig& config,
                                                      const BuildRules& rules, int& wheelInterferences) {
    std::vector<std::string> messages;
    const auto nodeCount = static_cast<long long>(blueprint.nodes.size());
    const auto beamCount = static_cast<long long>(blueprint.beams.size());
    const auto wheelCount = static_cast<long long>(blueprint.wheels.size());
    const auto engineCount = static_cast<long long>(blueprint.engines.size());

    if (beamCount == 0)
        messages.emplace_back("至少画一根车架梁");
    // The message names the shortfall: 2 with no wheels, 1 with a single wheel.
    if (wheelCount < 2)
        messages.push_back(Format("至少安装两个轮胎（还差 {0} 个）", {2 - wheelCount}));
    if (engineCount == 0)
        messages.emplace_back("至少安装一个发动机");
    if (nodeCount > rules.maxNodes)
        messages.push_back(Format("节点超过上限 {0}", {rules.maxNodes}));
    if (beamCount > rules.maxBeams)
        messages.push_back(Format("梁超过上限 {0}", {rules.maxBeams}));
    if (wheelCount > rules.maxWheels)
        messages.push_back(Format("轮胎超过上限 {0}", {rules.maxWheels}));
    if (engineCount > rules.maxEngines)
        messages.push_back(Format("发动机超过上限 {0}", {rules.maxEngines}));

    // Cost and beam lengths are taken from this runtime form, while the attachment checks below
    // look nodes up through NodeIndex. The two agree on where a beam lies as long as node ids are
    // unique. ToRuntime asserts that every beam end exists.
    const VehicleBlueprint runtime = blueprint.ToRuntime();
    const float cost = BlueprintMetricsCalculator::Calculate(runtime, config).Cost();
    if (cost > rules.budget + BuildRules::BudgetTolerance)
        messages.push_back(Format("超出预算 {0:F1}/{1:F0}", {cost, rules.budget}));
    for (const EditableNode& node : blueprint.nodes)
        if (!rules.buildBounds.Contains(node.position))
            messages.emplace_back("车架超出建造区域");
    for (const BeamData& beam : runtime.beams)
        if (beam.Length() < rules.minimumBeamLength)
            messages.emplace_back("存在过短车架梁");

    // Index and frame are built once and serve both the wheel and the engine check.
    const NodeIndex nodes(blueprint.nodes);
    const Frame frame = FrameOf(blueprint, nodes, AttachTolerance);
    const auto unattachedWheels =
        std::count_if(blueprint.wheels.begin(), blueprint.wheels.end(),
                      [&](const auto& w) { return !IsAttached(frame, w.position, AttachTolerance); });
    if (unattachedWheels > 0)
        messages.push_back(Format("{0} 个轮胎未连接车架", {unattachedWheels}));
    const auto unattachedEngines =
        std::count_if(blueprint.engines.begin(), blueprint.engines.end(),
                      [&](const auto& e) { return !IsAttached(frame, e.position, AttachTolerance); });
    if (unattachedEngines > 0)
        messages.push_back(Format("{0} 个发动机未连接车架", {unattachedEngines}));
    // No rule above returns early, so the caller's count is set on every call, whatever else was
    // found.
    wheelInterferences = CountWheelInterferences(blueprint, rules, config);
    if (wheelInterferences > 0)
        messages.push_back(Format("{0} 处轮胎距离过近，会产生碰撞干涉", {wheelInterferences}));
    // A design without beams has already had its own message, so the search for separate pieces is
    // left out.
    if (beamCount > 0 && !DisconnectedBeamIds(blueprint).empty())
        messages.emplace_back("存在红色孤立车架");
    return messages;
}

// Works out the figures of each beam that do not depend on the part being tested. Every array gets
// exactly one entry per beam, in list order, so index i means the same beam in all of them; a new
// array must be filled in this loop too.
PreflightValidator::Frame PreflightValidator::FrameOf(const EditableBlueprint& blueprint,
                                                      const NodeIndex& nodes, float tolerance) {
    Frame frame;
    for (const EditableBeam& beam : blueprint.beams) {
        const Vec2 a = NodePosition(nodes, beam.nodeA);
        const Vec2 b = NodePosition(nodes, beam.nodeB);
        const Vec2 low{std::min(a.x, b.x), std::min(a.y, b.y)};
        const Vec2 high{std::max(a.x, b.x), std::max(a.y, b.y)};
        // A part the exact test holds lies within the tolerance of the beam, so within this much of its
        // box and line; float rounding in either test stays below a millionth of the coordinates.
        const float reach = tolerance + 1e-5f * (tolerance + std::max(MaxAbs(low), MaxAbs(high)));
        Vec2 normal{0.0f, 0.0f};
        const Vec2 ab = b - a;
        // The limit is a squared length, so it stands for a beam of 1 mm. A shorter one keeps the
        // zero normal: its line test then yields 0 and passes for every position, which leaves the
        // decision to the box and the exact test. IsAttached uses the same limit.
        if (ab.LengthSquared() >= 1e-6f) {
            const float length = ab.Length();
            normal = Vec2{-ab.y / length, ab.x / length};
        }
        frame.a.push_back(a);
        frame.b.push_back(b);
        frame.lowX.push_back(low.x - reach);
        frame.lowY.push_back(low.y - reach);
        frame.highX.push_back(high.x + reach);
        frame.highY.push_back(high.y + reach);
        frame.normalX.push_back(normal.x);
        frame.normalY.push_back(normal.y);
        // With this offset, normal · p - offset is the signed distance of p from the beam's line.
        // For a beam from (0, 0) to (4, 0) the normal is (0, 1) and the offset 0, so the point (1,
        // 0.3) lies 0.3 away.
        frame.offset.push_back(normal.Dot(a));
        frame.reach.push_back(reach);
    }
    return frame;
}

// True as soon as one beam holds the position. With no beams the loop does not run, so every part
// counts as unattached. The tolerance must be the one FrameOf was given, or the widened boxes
// could rule out a beam that the exact test would accept.
bool PreflightValidator::IsAttached(const Frame& frame, Vec2 position, float tolerance) {
    // Gives 1 when the beam might hold the position and 0 when it cannot. The comparisons are
    // joined with & instead of && so that none is skipped by a branch, which lets the compiler run
    // the block loop on several beams at once.
    auto mayHold = [&frame, position](std::size_t i) {
        const float line = frame.normalX[i] * position.x + frame.normalY[i] * position.y - frame.offset[i];
        return static_cast<int>(position.x >= frame.lowX[i]) &
               static_cast<int>(position.x <= frame.highX[i]) &
               static_cast<int>(position.y >= frame.lowY[i]) &
               static_cast<int>(position.y <= frame.highY[i]) &
               static_cast<int>(std::abs(line) <= frame.reach[i]);
    };
    // Blocks of beams: first the cheap tests of the whole block without branches, then the rule itself
    // for the few beams that pass them.
    constexpr std::size_t Block = 64;
    const std::size_t count = frame.a.size();
    for (std::size_t start = 0; start < count; start += Block) {
        const std::size_t end = std::min(count, start + Block);
        int candidates = 0;
        for (std::size_t i = start; i < end; ++i)
            candidates |= mayHold(i);
        if (candidates == 0)
            continue;
        // The first pass only tells that some beam in the block passed, so the test is repeated
        // here to find which.
        for (std::size_t i = start; i < end; ++i) {
            if (mayHold(i) == 0)
                continue;
            // The closest point of the beam, within the tolerance.
            const Vec2 a = frame.a[i];
            const Vec2 ab = frame.b[i] - a;
            const float lengthSquared = ab.LengthSquared();
            Vec2 closest = a;
            // A shorter beam would mean dividing by almost zero, so it is treated as the single
            // point a.
            if (lengthSquared >= 1e-6f) {
                // t is how far along the beam the closest point lies, held to the beam's ends. For
                // a beam from (0, 0) to (4, 0) and the position (5, 0.1), 20 / 16 gives 1.25,
                // which is cut to 1: the distance is measured from the end (4, 0).
                const float t = std::clamp((position - a).Dot(ab) / lengthSquared, 0.0f, 1.0f);
                closest = a + ab * t;
            }
            if (Distance(position, closest) <= tolerance)
                return true;
        }
    }
    return false;
}

Vec2 PreflightValidator::NodePosition(const NodeIndex& nodes, std::int32_t id) {
    return nodes.PositionOrOrigin(id);
}

int PreflightValidator::CountWheelInterferences(const EditableBlueprint& blueprint,
                                                const BuildRules& /*rules*/,
                                                const S0PrototypeConfig& config) {
    return BlueprintAnalysis::CountWheelInterferences(blueprint.wheels, config.smallWheelRadius,
                                                      config.largeWheelRadius);
}

std::set<std::int32_t> PreflightValidator::DisconnectedBeamIds(const EditableBlueprint& blueprint) {
    return BlueprintAnalysis::DisconnectedBeamIds(blueprint);
}

} // namespace game
