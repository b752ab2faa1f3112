// Random editing sessions through the history: after every step the design keeps its invariants,
// undo and redo return exactly the designs a model of the history expects, and every state survives
// Clone and its stored text unchanged. The sessions depend on the seed alone, not on the standard library.
#include "game/build/blueprint_history.hpp"
#include "game/build/blueprint_operations.hpp"
#include "game/domain/blueprint_json.hpp"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace game {
namespace {

// Drives one history with random edits and keeps its own undo and redo stacks beside it as the
// expected result. Each step draws its input from the current design, applies it to the history,
// updates the stacks by the same rules and compares the two, then checks the resulting design by
// itself.
class Session {
public:
    explicit Session(std::uint32_t seed) : _random(seed) {
        // Tight limits now and then, so strokes run into them and roll back.
        if (Chance(0.4f)) {
            _rules.maxNodes = Int(3, 40);
            _rules.maxBeams = Int(2, 60);
            _rules.maxWheels = Int(0, 6);
            _rules.maxEngines = Int(0, 4);
        }
    }

    // Runs one random action. It returns void because the ASSERT macros leave the function with a
    // plain return, so the caller has to look for a fatal failure itself.
    void Step(int step) {
        // The draw works as a percentage: 30 strokes, 12 wheels, 8 engines, 16 moves, 12
        // deletions, 2 clears, 12 undos and 8 redos in a hundred on average.
        const int kind = Int(0, 99);
        // A copy, not a reference: the edit below changes the current design, and the old one is
        // needed for comparison and for the model's stacks.
        const EditableBlueprint before = _history.Current();
        bool accepted = false;
        std::string what;
        if (kind < 30) {
            what = "stroke";
            std::vector<Vec2> points;
            // A count of 1 is drawn too, so strokes too short to form a beam are part of the mix.
            const int count = Int(1, 6);
            for (int i = 0; i < count; ++i)
                points.push_back(Point());
            accepted = _history.Execute(
                [&](EditableBlueprint& d) { return BlueprintOperations::AddPolyline(d, points, _rules); });
        } else if (kind < 42) {
            what = "wheel";
            const Vec2 at = Near();
            // The value 2 lies outside the two named sizes on purpose. The operations accept it as
            // large, and Check expects the stored text to be refused for it.
            const auto size = static_cast<WheelSize>(Int(0, 2));
            accepted = _history.Execute([&](EditableBlueprint& d) {
                return BlueprintOperations::AddWheel(d, at, size, _rules, &_config);
            });
        } else if (kind < 50) {
            what = "engine";
            const Vec2 at = Near();
            accepted = _history.Execute(
                [&](EditableBlueprint& d) { return BlueprintOperations::AddEngine(d, at, _rules); });
        } else if (kind < 66) {
            what = "move";
            const Vec2 from = Near();
            const Vec2 to = Chance(0.5f) ? Near() : Point();
            accepted = _history.Execute([&](EditableBlueprint& d) {
                return BlueprintOperations::MoveNearestEditable(d, from, to, _rules, &_config);
            });
        } else if (kind < 78) {
            what = "delete";
            const Vec2 at = Near();
            accepted = _history.Execute([&](EditableBlueprint& d) {
                return BlueprintOperations::DeleteNearest(d, at, 1.6f * _rules.snapRadius);
            });
        } else if (kind < 80) {
            what = "clear";
            accepted = _history.Execute([](EditableBlueprint& d) { return BlueprintOperations::Clear(d); });
        } else if (kind < 92) {
            what = "undo";
            // Undo with an empty stack must leave the design as it is. Otherwise the expected
            // design is copied out before pop_back destroys it, and the current design moves to
            // the redo stack.
            const EditableBlueprint expected = _undo.empty() ? before : _undo.back();
            if (!_undo.empty()) {
                _undo.pop_back();
                _redo.push_back(before);
            }
            _history.Undo();
            ASSERT_EQ(_history.Current(), expected) << "undo at step " << step;
        } else {
            what = "redo";
            // The mirror image of undo: the design being left goes back on the undo stack, so the
            // two stacks together still hold the whole timeline.
            const EditableBlueprint expected = _redo.empty() ? before : _redo.back();
            if (!_redo.empty()) {
                _redo.pop_back();
                _undo.push_back(before);
            }
            _history.Redo();
            ASSERT_EQ(_history.Current(), expected) << "redo at step " << step;
        }
        if (what != "undo" && what != "redo") {
            // An accepted edit adds exactly one undo step and discards what could be redone. A
            // refused one must leave the design and both stacks untouched, even if the operation
            // had begun to change its working design.
            if (accepted) {
                _undo.push_back(before);
                _redo.clear();
            } else {
                ASSERT_EQ(_history.Current(), before) << what << " refused but changed the design";
            }
        }
        // Equal designs do not prove equal histories: a step recorded twice or a redo branch left
        // behind shows up in the depths at once.
        ASSERT_EQ(_history.UndoDepth(), _undo.size()) << what;
        ASSERT_EQ(_history.RedoDepth(), _redo.size()) << what;
        Check(what + " at step " + std::to_string(step));
    }

private:
    // Checks the current design against the session's limits and its text form. ASSERT ends just
    // this function, which is why Step calls it last.
    void Check(const std::string& where) {
        const EditableBlueprint& d = _history.Current();
        ASSERT_EQ(BlueprintJson::FindFault(d), std::nullopt) << where;
        EXPECT_LE(static_cast<int>(d.nodes.size()), _rules.maxNodes) << where;
        EXPECT_LE(static_cast<int>(d.beams.size()), _rules.maxBeams) << where;
        EXPECT_LE(static_cast<int>(d.wheels.size()), _rules.maxWheels) << where;
        EXPECT_LE(static_cast<int>(d.engines.size()), _rules.maxEngines) << where;
        // Placement and moves both have to respect wheel spacing, so no mixture of edits may leave
        // two wheels overlapping.
        EXPECT_EQ(BlueprintOperations::CountWheelInterferences(d, _rules, &_config), 0) << where;
        for (const EditableBeam& beam : d.beams)
            ASSERT_NE(beam.nodeA, beam.nodeB) << where;
        ASSERT_EQ(d.Clone(), d) << where;
        const BlueprintReadResult read = BlueprintJson::Read(BlueprintJson::Write(d));
        // The operations take any size as large, but a text only carries the two sizes there are.
        const bool oddSize = std::any_of(d.wheels.begin(), d.wheels.end(), [](const EditableWheel& wheel) {
            return wheel.size != WheelSize::Small && wheel.size != WheelSize::Large;
        });
        // An odd size must make reading fail with a message about the size. The round trip below
        // cannot hold for such a design, so the check ends here.
        if (oddSize) {
            ASSERT_FALSE(read) << where;
            ASSERT_NE(read.error.find(" has size "), std::string::npos) << where << ": " << read.error;
            return;
        }
        ASSERT_TRUE(read) << where << ": " << read.error;
        ASSERT_EQ(*read.blueprint, d) << where;
    }

    // The engine's output is the same on every standard library, its distributions are not: the draws
    // are mapped here, so a seed replays the same session everywhere.
    float Unit() { return static_cast<float>(_random() >> 8) * 0x1.0p-24f; } // [0, 1), 24 bits
    // Unit stays below 1, so a probability of 1 always holds and 0 never does. One value is drawn
    // either way.
    bool Chance(float p) { return Unit() < p; }
    // Draws from lo to hi, both included, and needs hi >= lo. The 32-bit draw is scaled by the
    // span and the top half kept: for 0 to 99 the span is 100, so a draw of 2^31 gives 50 and the
    // largest draw gives 99. The 64-bit types keep the difference and the product from
    // overflowing.
    int Int(int lo, int hi) {
        const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo + 1);
        return lo + static_cast<int>(static_cast<std::uint64_t>(_random()) * span >> 32);
    }
    float Real(float lo, float hi) { return lo + (hi - lo) * Unit(); }

    // Anywhere around the build area, a little beyond its edges; sometimes exactly on an existing node.
    Vec2 Point() {
        const EditableBlueprint& d = _history.Current();
        // With no nodes the && stops before Chance, so no value is drawn. Replay still works,
        // because the design itself follows from the seed.
        if (!d.nodes.empty() && Chance(0.25f))
            return d.nodes[static_cast<std::size_t>(Int(0, static_cast<int>(d.nodes.size()) - 1))].position;
        const Rect& area = _rules.buildBounds;
        // Braces evaluate their elements from left to right, so x is drawn before y on every
        // compiler. As arguments in parentheses the order would be open and a seed could give
        // different sessions.
        return {Real(area.x - 0.5f, area.XMax() + 0.5f), Real(area.y - 0.5f, area.YMax() + 0.5f)};
    }

    // Close to some element of the design, where picking and snapping have something to find.
    Vec2 Near() {
        const EditableBlueprint& d = _history.Current();
        std::vector<Vec2> anchors;
        for (const auto& n : d.nodes)
            anchors.push_back(n.position);
        for (const auto& w : d.wheels)
            anchors.push_back(w.position);
        for (const auto& e : d.engines)
            anchors.push_back(e.position);
        for (const auto& b : d.beams) {
            // Each beam offers one random point along its length, so long beams can be hit away
            // from their nodes. With t = 0.25, a beam from (0, 1) to (2, 1) gives (0.5, 1).
            const float t = Real(0.0f, 1.0f);
            const Vec2 a = BlueprintOperations::NodePosition(d, b.nodeA);
            anchors.push_back(a + (BlueprintOperations::NodePosition(d, b.nodeB) - a) * t);
        }
        if (anchors.empty())
            return Point();
        const Vec2 anchor = anchors[static_cast<std::size_t>(Int(0, static_cast<int>(anchors.size()) - 1))];
        // The offset is up to 0.4 on each axis, about 0.57 along the diagonal, so picks fall at
        // varying distances from the anchor. The braces again fix the order of the two draws.
        return anchor + Vec2{Real(-0.4f, 0.4f), Real(-0.4f, 0.4f)};
    }

    std::mt19937 _random;
    BuildRules _rules;
    S0PrototypeConfig _config;
    BlueprintHistory _history{EditableBlueprint{}};
    // The model's stacks, with the most recent step at the back. They have no size limit, and a
    // session makes at most 70 edits.
    std::vector<EditableBlueprint> _undo;
    std::vector<EditableBlueprint> _redo;
};

TEST(BlueprintPropertyTest, RandomSessionsKeepEveryInvariant) {
    // Each seed starts a fresh session with its own limits and an empty design, which makes 40 ×
    // 70 = 2800 checked steps.
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        Session session(seed);
        for (int step = 0; step < 70; ++step) {
            session.Step(step);
            // A fatal failure inside Step returns from the helper but not from this loop. Without
            // this test the session would go on with a model that no longer matches, and the seed
            // needed to replay it would not be reported.
            if (::testing::Test::HasFatalFailure())
                FAIL() << "seed " << seed;
        }
    }
}

} // namespace
} // namespace game
