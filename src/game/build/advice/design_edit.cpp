// The changes the advice tries, each built from the editor's operations on a copy of the design.
#include "game/build/advice/design_edit.hpp"

#include "game/build/blueprint_operations.hpp"
#include "game/build/build_geometry.hpp"
#include "game/domain/blueprint_json.hpp"
#include "game/domain/preflight_validator.hpp"
#include "game/domain/text_format.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <set>

namespace game {

namespace {

// A part sits on a frame point exactly; this much slack finds it again after a float round trip.
constexpr float OnPoint = 0.01f;
// How far a part moves along its beam, metres; the grid's quarter is the smallest step the player makes.
constexpr float PartSteps[] = {-1.0f, -0.5f, -0.25f, 0.25f, 0.5f, 1.0f};
// Metres added beyond the end wheel; ExtendFrame makes one plan per length at each end.
constexpr float FrameExtensions[] = {0.5f, 1.0f};
// A strut shorter than the snap reach would end on the node it starts from.
constexpr float FrameLifts[] = {0.4f, 0.6f};
// Caps the beam removals planned for one design. The lowest beams are kept, since the candidates
// are sorted by height before the cut.
constexpr std::size_t MostBeamsTried = 4;

using Change = DesignEditPlan::Change;

// Collects the plans while `base` is only borrowed. The plans outlive both the builder and that
// reference, so a change must capture what it needs by value and work on the design it is handed.
// Indexes captured from `base` fit only a copy of the same design.
struct Builder {
    const EditableBlueprint& base;
    const BuildRules& rules;
    std::vector<DesignEditPlan> plans;

    // Nothing is tested here. A plan that the editor or the rules refuse is still listed and fails
    // later in Apply.
    void Try(DesignEditKind kind, std::string label, Change change) {
        plans.push_back(DesignEditPlan{kind, std::move(label), std::move(change)});
    }
};

std::string Metres(float value) {
    // The sign is dropped because the label's words already give the direction, and the value is
    // rounded to centimetres: -0.25 becomes 0.25.
    return Format("{0} m", {std::round(std::fabs(value) * 100.0f) / 100.0f});
}

std::string SizeName(WheelSize size) {
    return IsSmall(size) ? "小轮" : "大轮";
}

/// Wheels by x: the rearmost is the rear wheel, the foremost the front wheel.
std::string WheelName(const EditableBlueprint& design, std::size_t index) {
    if (design.wheels.size() < 2)
        return "车轮";
    const float x = design.wheels[index].position.x;
    bool rearmost = true;
    bool foremost = true;
    for (std::size_t i = 0; i < design.wheels.size(); ++i) {
        if (i == index)
            continue;
        // Among wheels at the same x the lowest index counts as both rearmost and foremost.
        // EndWheels settles ties the same way, so the names agree with the wheels it picks.
        rearmost &= design.wheels[i].position.x > x || (design.wheels[i].position.x == x && i > index);
        foremost &= design.wheels[i].position.x < x || (design.wheels[i].position.x == x && i > index);
    }
    if (rearmost)
        return "后轮";
    if (foremost)
        return "前轮";
    return "中间车轮";
}

// Gives the indexes as {rear, front}, one index when all wheels share the same x, or nothing
// without wheels. Wheels at x 0, 1.2 and 2.4 give {0, 2}. Callers read front() and back(), which
// also works with a single index but not with none.
std::vector<std::size_t> EndWheels(const EditableBlueprint& design) {
    if (design.wheels.empty())
        return {};
    std::size_t rear = 0;
    std::size_t front = 0;
    for (std::size_t i = 1; i < design.wheels.size(); ++i) {
        if (design.wheels[i].position.x < design.wheels[rear].position.x)
            rear = i;
        if (design.wheels[i].position.x > design.wheels[front].position.x)
            front = i;
    }
    if (rear == front)
        return {rear};
    return {rear, front};
}

/// The beams `point` lies on, as their two end positions.
std::vector<std::pair<Vec2, Vec2>> BeamsThrough(const EditableBlueprint& design, Vec2 point) {
    std::vector<std::pair<Vec2, Vec2>> beams;
    for (const EditableBeam& beam : design.beams) {
        const Vec2 a = BlueprintOperations::NodePosition(design, beam.nodeA);
        const Vec2 b = BlueprintOperations::NodePosition(design, beam.nodeB);
        // A point on a joint lies on several beams, and all of them are returned, so a part there
        // can be moved along more than one line.
        if ((BuildGeometry::ClosestPoint(point, a, b) - point).Length() <= OnPoint)
            beams.emplace_back(a, b);
    }
    return beams;
}

/// Points `step` metres along the line of each beam through `point` that still lie on the frame (on
/// that beam or the next one along).
std::vector<Vec2> PointsAlongFrame(const EditableBlueprint& design, Vec2 point, float step) {
    std::vector<Vec2> points;
    for (const auto& [a, b] : BeamsThrough(design, point)) {
        const Vec2 span = b - a;
        const float length = span.Length();
        // A beam whose ends coincide has no direction, and dividing by its length would give no
        // usable vector.
        if (length <= 0.0f)
            continue;
        // Steps count towards +x, so that a positive step always moves the part forward.
        const Vec2 forward = (span.x >= 0.0f ? span : span * -1.0f) / length;
        const Vec2 target = point + forward * step;
        Vec2 snapped;
        // The target may run past the end of this beam, and it counts if another beam passes
        // there. Two beams in one straight line through the point give the same target, so the
        // second is dropped.
        if (BlueprintOperations::TrySnapToFrame(design, target, OnPoint, snapped) &&
            std::none_of(points.begin(), points.end(),
                         [&](Vec2 p) { return (p - target).Length() <= OnPoint; }))
            points.push_back(target);
    }
    return points;
}

// Used after a move to see where the part really ended up, since the tool's own success does not
// tell which part it took.
bool SamePoint(Vec2 a, Vec2 b) {
    return (a - b).Length() <= OnPoint;
}

void SwapWheelSizes(Builder& b) {
    for (std::size_t i = 0; i < b.base.wheels.size(); ++i) {
        const EditableWheel wheel = b.base.wheels[i];
        const WheelSize other = IsSmall(wheel.size) ? WheelSize::Large : WheelSize::Small;
        const std::size_t count = b.base.wheels.size();
        // The delete tool on the wheel, then the part tool at the same spot.
        b.Try(DesignEditKind::SwapWheelSize, "把" + WheelName(b.base, i) + "换成" + SizeName(other),
              [=](EditableBlueprint& d, const BuildRules& rules, const S0PrototypeConfig& config) {
                  // The delete has to come first to free the spot. It takes whatever part is
                  // nearest, perhaps an engine at the same point, so the wheel count must have
                  // dropped by one before the new wheel is added.
                  return BlueprintOperations::DeleteNearest(d, wheel.position, OnPoint) &&
                         d.wheels.size() + 1 == count &&
                         BlueprintOperations::AddWheel(d, wheel.position, other, rules, &config);
              });
    }
}

/// Frame points a part may go to: the nodes and the beams' midpoints.
std::vector<Vec2> FramePoints(const EditableBlueprint& design) {
    std::vector<Vec2> points;
    for (const EditableNode& node : design.nodes)
        points.push_back(node.position);
    for (const EditableBeam& beam : design.beams)
        points.push_back((BlueprintOperations::NodePosition(design, beam.nodeA) +
                          BlueprintOperations::NodePosition(design, beam.nodeB)) *
                         0.5f);
    return points;
}

/// The frame point nearest x = `x`, the lowest of equals.
std::optional<Vec2> LowestPointNear(const std::vector<Vec2>& points, float x) {
    // Distances within a millimetre count as equal, and then the lower point wins. For x = 0.2 and
    // the points (0, 1), (0, 0.4) and (1, 0), the answer is (0, 0.4): the first two are equally
    // near and the third is further off. No points give no answer.
    std::optional<Vec2> best;
    for (const Vec2 p : points)
        if (!best || std::fabs(p.x - x) < std::fabs(best->x - x) - 1e-3f ||
            (std::fabs(std::fabs(p.x - x) - std::fabs(best->x - x)) <= 1e-3f && p.y < best->y))
            best = p;
    return best;
}

void AddWheels(Builder& b) {
    const std::vector<Vec2> points = FramePoints(b.base);
    if (points.empty())
        return;
    float rear = points.front().x;
    float front = points.front().x;
    for (const Vec2 p : points) {
        rear = std::min(rear, p.x);
        front = std::max(front, p.x);
    }
    // The middle of the frame serves until there are two wheels; then the middle between the end
    // wheels replaces it. On a frame from x 0 to 4 with wheels at 1 and 2, the extra wheel aims
    // for 1.5 rather than 2.
    float middle = (rear + front) * 0.5f;
    if (b.base.wheels.size() >= 2) {
        const std::vector<std::size_t> ends = EndWheels(b.base);
        middle = (b.base.wheels[ends.front()].position.x + b.base.wheels[ends.back()].position.x) * 0.5f;
    }
    const std::pair<const char*, float> places[] = {{"车架中部", middle}, {"车头", front}, {"车尾", rear}};
    for (const auto& [place, x] : places) {
        // The dereference relies on the early return for an empty list. On a small frame two
        // places may find the same point; the equal designs are dropped later by their text.
        const Vec2 at = *LowestPointNear(points, x);
        for (const WheelSize size : {WheelSize::Small, WheelSize::Large})
            b.Try(DesignEditKind::AddWheel, std::string("在") + place + "加一个" + SizeName(size),
                  [=](EditableBlueprint& d, const BuildRules& rules, const S0PrototypeConfig& config) {
                      return BlueprintOperations::AddWheel(d, at, size, rules, &config);
                  });
    }
}

/// "（轴距 2.4 m）" for the design with wheel `moved` at `to`.
std::string WheelbaseNote(const EditableBlueprint& design, std::size_t moved, Vec2 to) {
    // The measure starts at the moved wheel's new place and takes in the other wheels, skipping
    // its old one. With wheels at x 0 and 2 and the second moved to 2.5, the note says 2.5 m. It
    // stays right when the moved wheel passes another.
    float rear = to.x;
    float front = to.x;
    for (std::size_t i = 0; i < design.wheels.size(); ++i)
        if (i != moved) {
            rear = std::min(rear, design.wheels[i].position.x);
            front = std::max(front, design.wheels[i].position.x);
        }
    return Format("（轴距 {0}）", {Metres(front - rear)});
}

void MoveWheels(Builder& b) {
    // Wheels between the two ends are not moved, as shifting them would leave the wheelbase as it
    // is.
    for (const std::size_t i : EndWheels(b.base)) {
        const Vec2 from = b.base.wheels[i].position;
        const std::string name = WheelName(b.base, i);
        for (const float step : PartSteps)
            for (const Vec2 to : PointsAlongFrame(b.base, from, step)) {
                const std::string label = "把" + name + "沿车架" + (step > 0.0f ? "前移 " : "后移 ") +
                                          Metres(step) + WheelbaseNote(b.base, i, to);
                b.Try(DesignEditKind::MoveWheel, label,
                      [=](EditableBlueprint& d, const BuildRules& rules, const S0PrototypeConfig& config) {
                          // The move tool may take another part near `from` or put the wheel
                          // somewhere else. The plan counts only if this wheel stands at `to`,
                          // because the label promises that distance and wheelbase.
                          return BlueprintOperations::MoveNearestPart(d, from, to, rules, &config) &&
                                 SamePoint(d.wheels[i].position, to);
                      });
            }
    }
}

void ExtendFrame(Builder& b) {
    const std::vector<std::size_t> ends = EndWheels(b.base);
    // With fewer than two distinct ends there is no telling which way is outward.
    if (ends.size() < 2)
        return;
    for (const std::size_t i : ends) {
        const bool front = i == ends.back();
        const Vec2 from = b.base.wheels[i].position;
        for (const float length : FrameExtensions) {
            // The frame grows away from the other wheel: a front wheel at x 2 goes to 2.5 for a
            // length of 0.5, and a rear wheel at 0 goes to -0.5.
            const Vec2 to = from + Vec2{front ? length : -length, 0.0f};
            // A beam drawn out from the wheel's point, then the wheel dragged to its far end.
            const std::array<Vec2, 2> stroke = {from, to};
            const std::string label = std::string("车架") + (front ? "向前" : "向后") + "加长 " +
                                      Metres(length) + "，" + WheelName(b.base, i) + "移到新端点" +
                                      WheelbaseNote(b.base, i, to);
            b.Try(DesignEditKind::ExtendFrame, label,
                  [=](EditableBlueprint& d, const BuildRules& rules, const S0PrototypeConfig& config) {
                      // The beam is drawn before the wheel is moved so that its far end exists
                      // when the wheel is taken there.
                      return BlueprintOperations::AddPolyline(d, stroke, rules) &&
                             BlueprintOperations::MoveNearestPart(d, from, to, rules, &config) &&
                             SamePoint(d.wheels[i].position, to);
                  });
        }
    }
}

void MoveEngines(Builder& b) {
    const std::vector<Vec2> points = FramePoints(b.base);
    for (std::size_t e = 0; e < b.base.engines.size(); ++e) {
        const Vec2 from = b.base.engines[e].position;
        std::vector<std::pair<std::string, Vec2>> targets;
        for (const float step : {-0.5f, 0.5f})
            for (const Vec2 to : PointsAlongFrame(b.base, from, step))
                targets.emplace_back(
                    std::string("把发动机") + (step > 0.0f ? "前移 " : "后移 ") + Metres(step), to);
        // This target needs a wheel pair to lie between. The lowest frame point near the middle is
        // chosen, so the engine may also move up or down.
        if (b.base.wheels.size() >= 2) {
            const std::vector<std::size_t> ends = EndWheels(b.base);
            const float middle =
                (b.base.wheels[ends.front()].position.x + b.base.wheels[ends.back()].position.x) * 0.5f;
            if (const std::optional<Vec2> at = LowestPointNear(points, middle))
                targets.emplace_back("把发动机移到两轮中间的低处", *at);
        }
        for (const auto& [label, target] : targets) {
            // A plain copy for the lambda to capture; C++ allows capturing a structured binding
            // only from C++20 on.
            const Vec2 to = target;
            // The move tool takes a wheel in reach before an engine: only a move that took the engine counts.
            b.Try(DesignEditKind::MoveEngine, label,
                  [=](EditableBlueprint& d, const BuildRules& rules, const S0PrototypeConfig& config) {
                      // Copied before the move, so that the comparison afterwards shows whether a
                      // wheel was shifted instead of the engine.
                      const std::vector<EditableWheel> wheels = d.wheels;
                      // Unlike a wheel move, this one need not land exactly on `to`; it is enough
                      // that the engine has left its old place.
                      return BlueprintOperations::MoveNearestPart(d, from, to, rules, &config) &&
                             d.wheels == wheels && !SamePoint(d.engines[e].position, from);
                  });
        }
    }
}

void AddOrRemoveEngines(Builder& b) {
    // The new engine goes where the first one sits, so a design without engines gets no such plan.
    // At the rules' limit the plan is left out as well.
    if (!b.base.engines.empty() && static_cast<std::int32_t>(b.base.engines.size()) < b.rules.maxEngines) {
        const Vec2 at = b.base.engines.front().position;
        b.Try(DesignEditKind::AddEngine, "再加一个发动机（装在原发动机处）",
              [=](EditableBlueprint& d, const BuildRules& rules, const S0PrototypeConfig&) {
                  return BlueprintOperations::AddEngine(d, at, rules);
              });
    }
    // Two engines are required so that one remains to drive the car. The plans share one label, so
    // PlanRound does not take off a second engine right after the first.
    if (b.base.engines.size() >= 2)
        for (const EditableEngine& engine : b.base.engines) {
            const Vec2 at = engine.position;
            b.Try(DesignEditKind::RemoveEngine, "去掉一个发动机",
                  [=](EditableBlueprint& d, const BuildRules&, const S0PrototypeConfig&) {
                      // The delete tool may take a wheel standing at the engine's point, and the
                      // unchanged wheel count rules that out.
                      const std::size_t wheels = d.wheels.size();
                      return BlueprintOperations::DeleteNearest(d, at, OnPoint) && d.wheels.size() == wheels;
                  });
        }
}

void RaiseFrame(Builder& b) {
    if (b.base.wheels.empty())
        return;
    for (const float lift : FrameLifts) {
        const std::string label = "车架抬高 " + Metres(lift) + "（每个车轮下加一根立柱）";
        // The wheels are copied because the loop moves those in `d`, while the struts must start
        // from the original positions.
        const std::vector<EditableWheel> wheels = b.base.wheels;
        b.Try(DesignEditKind::RaiseFrame, label,
              [=](EditableBlueprint& d, const BuildRules& rules, const S0PrototypeConfig& config) {
                  for (const EditableWheel& wheel : wheels) {
                      const Vec2 foot = wheel.position - Vec2{0.0f, lift};
                      const std::array<Vec2, 2> stroke = {wheel.position, foot};
                      // A wheel at y 1.0 with a lift of 0.4 gets a strut down to 0.6 and moves to
                      // its foot. If one wheel fails, the whole change fails, since a partly
                      // raised frame would not match the label; the half-changed copy is thrown
                      // away by Apply.
                      if (!BlueprintOperations::AddPolyline(d, stroke, rules) ||
                          !BlueprintOperations::MoveNearestPart(d, wheel.position, foot, rules, &config))
                          return false;
                  }
                  return true;
              });
    }
}

void RemoveDraggingBeams(Builder& b) {
    if (b.base.wheels.empty())
        return;
    const std::vector<std::size_t> ends = EndWheels(b.base);
    const float rearX = b.base.wheels[ends.front()].position.x;
    const float frontX = b.base.wheels[ends.back()].position.x;
    // The lowest wheel centre sets the line, so on uneven axles a beam must hang below all of them
    // to count as low.
    float axleY = b.base.wheels.front().position.y;
    for (const EditableWheel& wheel : b.base.wheels)
        axleY = std::min(axleY, wheel.position.y);
    struct Candidate {
        Vec2 midpoint;
        float low;
        std::string label;
    };
    std::vector<Candidate> candidates;
    for (const EditableBeam& beam : b.base.beams) {
        const Vec2 a = BlueprintOperations::NodePosition(b.base, beam.nodeA);
        const Vec2 c = BlueprintOperations::NodePosition(b.base, beam.nodeB);
        const float low = std::min(a.y, c.y);
        // Both ends must be at or behind the rear wheel. With that wheel at x 1.0, a beam from 0.2
        // to 1.0 is a tail, while one from 0.2 to 1.5 is not. The label prefers tail to nose and
        // nose to low when several apply.
        const bool tail = std::max(a.x, c.x) <= rearX + OnPoint;
        const bool nose = std::min(a.x, c.x) >= frontX - OnPoint;
        // Hanging below the axles, or sticking out behind the rear wheel or ahead of the front one.
        if (low < axleY - OnPoint || tail || nose)
            candidates.push_back({(a + c) * 0.5f, low,
                                  tail   ? "去掉车尾伸出的梁"
                                  : nose ? "去掉车头伸出的梁"
                                         : "去掉低于车轴的梁"});
    }
    // Sorting lowest first decides which candidates survive the cut; beams of equal height keep
    // the design's order.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& x, const Candidate& y) { return x.low < y.low; });
    if (candidates.size() > MostBeamsTried)
        candidates.resize(MostBeamsTried);
    for (const Candidate& candidate : candidates) {
        const Vec2 midpoint = candidate.midpoint;
        b.Try(DesignEditKind::RemoveBeam, candidate.label,
              [=](EditableBlueprint& d, const BuildRules&, const S0PrototypeConfig&) {
                  const std::size_t beams = d.beams.size();
                  const std::size_t parts = d.wheels.size() + d.engines.size();
                  // The delete is aimed at the beam's midpoint, where a wheel or engine may also
                  // sit. The change counts only if exactly one beam went, no wheel or engine was
                  // lost and the rest of the frame still hangs together.
                  return BlueprintOperations::DeleteNearest(d, midpoint, OnPoint) &&
                         d.beams.size() + 1 == beams && d.wheels.size() + d.engines.size() == parts &&
                         BlueprintOperations::DisconnectedBeamIds(d).empty();
              });
    }
}

} // namespace

std::vector<DesignEditPlan> DesignEdits::Plan(const EditableBlueprint& design, const BuildRules& rules) {
    Builder b{design, rules, {}};
    // The order of these calls is the order in which a round's trials run, and so it decides which
    // of two equal trials Best keeps.
    SwapWheelSizes(b);
    AddWheels(b);
    MoveWheels(b);
    ExtendFrame(b);
    MoveEngines(b);
    AddOrRemoveEngines(b);
    RaiseFrame(b);
    RemoveDraggingBeams(b);
    // `plans` is a member, not a local variable, so without the move the return would copy the
    // whole list.
    return std::move(b.plans);
}

std::optional<EditableBlueprint> DesignEdits::Apply(const DesignEditPlan& plan,
                                                    const EditableBlueprint& design, const BuildRules& rules,
                                                    const S0PrototypeConfig& config) {
    EditableBlueprint changed = design.Clone();
    // A change may stop halfway and return false with the design partly altered. That does no
    // harm, because it works on the clone, which is dropped here.
    if (!plan.change(changed, rules, config))
        return std::nullopt;
    // Validate returns the problems it found, so an empty list lets the design pass.
    if (!PreflightValidator::Validate(changed, config, rules).empty())
        return std::nullopt;
    return changed;
}

std::vector<DesignEdit> DesignEdits::From(const EditableBlueprint& design, const BuildRules& rules,
                                          const S0PrototypeConfig& config) {
    std::vector<DesignEdit> edits;
    // The set starts with the unchanged design, so an edit that ends up where it began is dropped
    // as a repeat. Of two plans with the same result, the first keeps its label.
    std::set<std::string> seen{BlueprintJson::Write(design)};
    for (const DesignEditPlan& plan : Plan(design, rules))
        if (std::optional<EditableBlueprint> changed = Apply(plan, design, rules, config))
            if (seen.insert(BlueprintJson::Write(*changed)).second)
                edits.push_back(DesignEdit{plan.kind, plan.label, std::move(*changed)});
    return edits;
}

float DesignEdits::Wheelbase(const EditableBlueprint& design) {
    const std::vector<std::size_t> ends = EndWheels(design);
    // Wheels that all share the same x count as one end, so they also give 0.
    if (ends.size() < 2)
        return 0.0f;
    return design.wheels[ends.back()].position.x - design.wheels[ends.front()].position.x;
}

} // namespace game
