// Random gesture sessions through the real editor: strokes, taps, drags that leave the window, releases
// without a press, a second finger mid-stroke, huge zooms, under every tool. After every gesture the
// design keeps its invariants and the stored copy equals the design being edited.
#include "game/build/editor/editor_scene_loop.hpp"
#include "game/domain/blueprint_json.hpp"

#include <gtest/gtest.h>
#include <random>

namespace game {
namespace {

using Kind = host::InputEvent::Kind;

// A seeded generator drives one editor scene through a chain of random gestures, and the state
// left by each gesture carries into the next. Gesture picks and performs one, then calls Check,
// which compares the design with the session's rules, with the stored blueprint of level 1 and
// with the zoom limits. Some sessions get small random part limits so that strokes run into them.
// The editor pointer refers to the scene held by the same object. A failed assertion ends only
// Check, so the caller has to look for it after every step.
class GestureSession {
public:
    // About 40 % of the sessions draw tight limits, down to 3 nodes, 2 beams and no wheels or
    // engines; the others keep the default rules.
    explicit GestureSession(std::uint32_t seed) : _random(seed) {
        BuildRules rules;
        if (Chance(0.4f)) {
            rules.maxNodes = Int(3, 40);
            rules.maxBeams = Int(2, 60);
            rules.maxWheels = Int(0, 6);
            rules.maxEngines = Int(0, 4);
        }
        _editor = &_loop.Start({}, rules);
    }

    void Gesture(int step) {
        // One draw from 0 to 99 picks the gesture: 45 in 100 are drags, 15 taps, 6 lone releases,
        // 8 two-finger strokes, 8 wheel turns, 8 undo or redo and 10 far drags.
        const int kind = Int(0, 99);
        // The tool can change before any gesture, and it then stays for the following ones until
        // it is drawn again.
        if (Chance(0.15f))
            _editor->Panels().tool = static_cast<BuildTool>(Int(0, 6));
        if (Chance(0.05f))
            _editor->Frame().SetSmartAssist(!_editor->Frame().SmartAssist());
        std::string what;
        if (kind < 45) {
            what = "drag";
            _loop.MouseDrag(Point(), Point(), Int(1, 8));
        } else if (kind < 60) {
            what = "tap";
            const Vec2 p = Point();
            _loop.MouseDown(p);
            _loop.MouseUp(p);
        } else if (kind < 66) {
            what = "release without a press";
            _loop.MouseUp(Point());
        } else if (kind < 74) {
            what = "second finger mid-stroke";
            const Vec2 a = Point();
            _loop.RunFrame({host::InputEvent::Finger(Kind::FingerDown, 1, a)});
            _loop.RunFrame({host::InputEvent::Finger(Kind::FingerMove, 1, Point())});
            // The second finger lands while the first is still down and lifts before it, so the
            // editor must handle the end of a pinch with one finger remaining.
            _loop.RunFrame({host::InputEvent::Finger(Kind::FingerDown, 2, Point())});
            _loop.RunFrame({host::InputEvent::Finger(Kind::FingerMove, 2, Point())});
            _loop.RunFrame({host::InputEvent::Finger(Kind::FingerUp, 2, Point())});
            _loop.RunFrame({host::InputEvent::Finger(Kind::FingerUp, 1, Point())});
        } else if (kind < 82) {
            what = "wheel";
            _loop.Wheel(Chance(0.3f) ? Real(-1e30f, 1e30f) : Real(-3.0f, 3.0f));
        } else if (kind < 90) {
            what = "undo or redo";
            if (Chance(0.5f))
                _editor->Session().History().Undo();
            else
                _editor->Session().History().Redo();
            // Undo and redo are called on the history without any input, so a frame is run before
            // Check compares the stored copy.
            _loop.RunFrame();
        } else {
            what = "far drag";
            _loop.MouseDrag({Real(-1e6f, 1e6f), Real(-1e6f, 1e6f)}, Point(), Int(1, 3));
        }
        Check(what + " at step " + std::to_string(step));
    }

    /// How much the session built: parts and beams of its final design.
    std::size_t Built() const {
        const EditableBlueprint& d = _editor->CurrentBlueprint();
        return d.beams.size() + d.wheels.size() + d.engines.size();
    }

private:
    void Check(const std::string& where) {
        const EditableBlueprint& d = _editor->CurrentBlueprint();
        const BuildRules& rules = _editor->Session().Rules();
        ASSERT_EQ(BlueprintJson::FindFault(d), std::nullopt) << where;
        EXPECT_LE(static_cast<int>(d.nodes.size()), rules.maxNodes) << where;
        EXPECT_LE(static_cast<int>(d.beams.size()), rules.maxBeams) << where;
        EXPECT_LE(static_cast<int>(d.wheels.size()), rules.maxWheels) << where;
        EXPECT_LE(static_cast<int>(d.engines.size()), rules.maxEngines) << where;
        EXPECT_EQ(BlueprintOperations::CountWheelInterferences(d, rules, &_editor->Session().Config()), 0)
            << where;
        for (const EditableBeam& beam : d.beams)
            ASSERT_NE(beam.nodeA, beam.nodeB) << where;
        ASSERT_EQ(_loop.Progress().LoadBlueprint(1), d) << where << ": the stored copy lags behind";
        const float size = _loop.Camera().OrthographicSize();
        // Written as two positive comparisons, so a size that is not a number fails as well.
        ASSERT_TRUE(size >= 3.2f && size <= 18.0f) << where;
    }

    bool Chance(float p) { return std::uniform_real_distribution<float>(0.0f, 1.0f)(_random) < p; }
    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(_random); }
    float Real(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(_random); }
    /// Anywhere on the 1280 x 720 screen and a little beyond; now and then right over a node.
    Vec2 Point() {
        const EditableBlueprint& d = _editor->CurrentBlueprint();
        // The empty check comes first because the index range ends at size minus one. The offset
        // of up to 0.3 m per axis is added in world space, so it covers more pixels when zoomed
        // in.
        if (!d.nodes.empty() && Chance(0.3f))
            return _loop.ScreenOf(
                d.nodes[static_cast<std::size_t>(Int(0, static_cast<int>(d.nodes.size()) - 1))].position +
                Vec2(Real(-0.3f, 0.3f), Real(-0.3f, 0.3f)));
        // Reaches 50 pixels past each edge of the screen, so some strokes start or end outside the
        // window.
        return {Real(-50.0f, 1330.0f), Real(-50.0f, 770.0f)};
    }

    std::mt19937 _random;
    test::EditorSceneLoop _loop;
    S1BuildEditorController* _editor = nullptr;
};

TEST(EditorGestureProperty, RandomGesturesKeepTheDesignValidAndStored) {
    std::size_t built = 0;
    // The seeds are fixed and reported in the trace, so a failure can be repeated with its
    // session. Up to 16 sessions of 60 gestures make 960 checks.
    for (std::uint32_t seed = 1; seed <= 16; ++seed) {
        SCOPED_TRACE(seed);
        GestureSession session(seed);
        for (int step = 0; step < 60; ++step) {
            session.Gesture(step);
            // A fatal assertion inside Check returns from Check alone; without this test the
            // session would go on with a broken design.
            if (::testing::Test::HasFatalFailure())
                return;
        }
        // Counts what is left in each final design, so parts that were undone or removed don't add
        // to the total.
        built += session.Built();
    }
    // Presses that land on the floating cards (onboarding, check panel) belong to the cards.
    EXPECT_GT(built, 30u) << "the sessions hardly built anything: the gestures miss the canvas";
}

} // namespace
} // namespace game
