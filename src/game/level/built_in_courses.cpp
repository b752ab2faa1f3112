// The built-in courses as data: pieces in build order, pits, markers and each level's judged zones.
#include "game/level/built_in_courses.hpp"

#include "game/level/s0_scenario_factory.hpp"

#include <string>
#include <utility>
#include <vector>

namespace game {

namespace {

// The three tops join into one surface, so a piece can't move alone. Approach is level at y = 0 up
// to x = 8; Slope15's top climbs from about (7.0, 0) to (11.83, 1.294); Plateau starts at x =
// 11.95 with its top at 0.794 + 0.5 = 1.294.
std::vector<CoursePiece> SlopePieces() {
    return {
        {"Approach", false, {2.0f, -0.5f}, {12.0f, 1.0f}, 0.0f},
        {"Slope15", false, {9.48f, 0.406f}, {5.0f, 0.5f}, 15.0f},
        {"Plateau", false, {15.7f, 0.794f}, {7.5f, 1.0f}, 0.0f},
    };
}

/// The two grounds either side of a pit from `start` to `end`; the left one starts behind the start wall.
std::vector<CoursePiece> PitGrounds(float start, Vec2 rightCentre, Vec2 rightSize) {
    // Centre and width are derived so that the left ground always runs from x = -4 to `start`: a
    // start of 9 gives centre 2.5 and width 13. Its top lies at y = 0.
    return {
        {"Left", false, {(start - 4.0f) * 0.5f, -0.5f}, {start + 4.0f, 1.0f}, 0.0f},
        {"Right", false, rightCentre, rightSize, 0.0f},
    };
}

LevelCourse PlainFlat() {
    LevelCourse course;
    course.pieces = {{"Flat", false, {7.0f, -0.5f}, {24.0f, 1.0f}, 0.0f}};
    return course;
}

LevelCourse PlainSlope() {
    LevelCourse course;
    course.pieces = SlopePieces();
    course.slopeFootMarker = true;
    // The plateau's top, where the slope course's default finish lies.
    course.goalBadgeY = 1.31f;
    return course;
}

LevelCourse PlainPit() {
    using F = S0ScenarioFactory;
    LevelCourse course;
    // The right ground spans x = 8.5 to 16.5 by literal numbers, so changing the factory's pit
    // constants moves the left ground and the pit but not this edge.
    course.pieces = PitGrounds(F::PitStartX, {12.5f, -0.5f}, {8.0f, 1.0f});
    course.pit = CoursePit{F::PitStartX, F::PitEndX, F::PitCenterX};
    return course;
}

LevelCourse Level1() {
    LevelCourse course;
    // The flat runs from x = -5 to 41 with its top at 0. Each bump is a pair of pieces with
    // opposite tilts that overlap at the crown: the jump's halves, at 6.7 and 8.55 with +10 and
    // -10 degrees, meet near x = 7.6. Move or tilt both halves together.
    course.pieces = {
        {"Flat", false, {18.0f, -0.5f}, {46.0f, 1.0f}, 0.0f},
        {"L1_JumpUp", true, {6.7f, 0.15f}, {2.1f, 0.28f}, 10.0f},
        {"L1_JumpDown", true, {8.55f, 0.15f}, {2.1f, 0.28f}, -10.0f},
        {"L1_RippleUp", true, {15.8f, 0.09f}, {1.65f, 0.2f}, 6.0f},
        {"L1_RippleDown", true, {17.25f, 0.09f}, {1.65f, 0.2f}, -6.0f},
    };
    course.checkpointLabels = {"点火成功", "短跳台落地", "终点冲刺"};
    return course;
}

LevelCourse Level2() {
    // Starting from the plain slope keeps its foot marker and goal badge height. The badge still
    // fits because RecoveryRun, x = 19 to 38, continues the plateau at the same top, 1.294,
    // overlapping its end at 19.45. A change to the plain slope therefore reaches this level too.
    LevelCourse course = PlainSlope();
    const std::vector<CoursePiece> extra = {
        {"RecoveryRun", false, {28.5f, 0.794f}, {19.0f, 1.0f}, 0.0f},
        {"L2_ReboundUp", true, {22.25f, 1.4f}, {2.05f, 0.28f}, 8.0f},
        {"L2_ReboundDown", true, {24.05f, 1.4f}, {2.05f, 0.28f}, -8.0f},
        {"L2_FinalRippleUp", true, {29.25f, 1.38f}, {1.6f, 0.2f}, 5.0f},
        {"L2_FinalRippleDown", true, {30.65f, 1.38f}, {1.6f, 0.2f}, -5.0f},
    };
    course.pieces.insert(course.pieces.end(), extra.begin(), extra.end());
    // A low frame catches on the slope's foot and the car stands still with its wheels turning.
    course.stallZones = {
        {StallTimer::SlopeFoot, 5.7f, 7.5f, 0.22f, 1.0f, std::string(BuiltInCourses::SlopeFootStallText)}};
    course.timeUpText = BuiltInCourses::SlopeTimeText;
    course.checkpointLabels = {"坡脚进入", "坡顶通过", "回弹台通过", "终点冲刺"};
    return course;
}

LevelCourse Level3() {
    using F = S0ScenarioFactory;
    LevelCourse course;
    // The right ground spans x = 12 to 48. Its left edge and the wheel trap's range below are
    // literals, so they must be kept in step with the factory's Level3 pit constants by hand.
    course.pieces = PitGrounds(F::Level3PitStartX, {30.0f, -0.5f}, {36.0f, 1.0f});
    const std::vector<CoursePiece> bumps = {
        {"L3_LandingUp", true, {14.45f, 0.13f}, {2.1f, 0.28f}, 7.0f},
        {"L3_LandingDown", true, {16.25f, 0.13f}, {2.1f, 0.28f}, -7.0f},
        {"L3_FinalWaveUp", true, {27.65f, 0.09f}, {1.8f, 0.2f}, 6.0f},
        {"L3_FinalWaveDown", true, {29.25f, 0.09f}, {1.8f, 0.2f}, -6.0f},
    };
    course.pieces.insert(course.pieces.end(), bumps.begin(), bumps.end());
    course.pit = CoursePit{F::Level3PitStartX, F::Level3PitEndX, F::Level3PitCenterX};
    // A wheel this deep between the pit's edges is in the pit, whatever the frame does.
    course.wheelTraps = {{10.04f, 11.96f, -0.95f, std::string(BuiltInCourses::PitWheelText)}};
    // The range 8.2 to 13.8 reaches 1.84 past the wheel trap on either side, so it also takes in
    // the ground at both pit edges, where a car can hang without a wheel deep in the pit.
    course.stallZones = {
        {StallTimer::Pit, 8.2f, 13.8f, 0.24f, 0.9f, std::string(BuiltInCourses::PitStallText)}};
    course.timeUpText = BuiltInCourses::PitTimeText;
    course.checkpointLabels = {"坑口判断", "跨坑成功", "落地波形通过", "终点冲刺"};
    return course;
}

LevelCourse Level4() {
    LevelCourse course;
    // No continuous ground: the gaps between the decks are holes.
    course.pieces = {
        {"L4_StartDeck", false, {1.0f, -0.5f}, {10.0f, 1.0f}, 0.0f},
        {"L4_RampUpA", true, {7.2f, 0.35f}, {3.2f, 0.3f}, 15.0f},
        {"L4_DeckA", true, {11.25f, 0.4f}, {5.2f, 0.8f}, 0.0f},
        {"L4_RampDownA", true, {15.3f, 0.4f}, {3.2f, 0.3f}, -15.0f},
        {"L4_LandingA", true, {19.0f, 0.075f}, {4.5f, 0.15f}, 0.0f},
        {"L4_RampUpB", true, {22.7f, 0.42f}, {3.2f, 0.3f}, 15.0f},
        {"L4_DeckB", true, {27.2f, 0.5f}, {5.8f, 1.0f}, 0.0f},
        {"L4_RampDownB", true, {31.8f, 0.45f}, {3.2f, 0.3f}, -15.0f},
        {"L4_LandingB", true, {36.0f, 0.1f}, {4.8f, 0.2f}, 0.0f},
        {"L4_RampUpC", true, {40.0f, 0.47f}, {2.8f, 0.26f}, 12.0f},
        {"L4_FinishDeck", true, {43.5f, 0.45f}, {7.5f, 0.9f}, 0.0f},
        {"L4_GoalPlatform", true, {49.5f, 0.45f}, {8.5f, 0.9f}, 0.0f},
    };
    // The finish deck and goal platform both top out at 0.45 + 0.45 = 0.9, and the badge sits just
    // above them. Raising either deck means raising this as well.
    course.goalBadgeY = 0.91f;
    // The decks stand above the road: a car below them past the first ramp missed a landing.
    course.fallZones = {{5.0f, -1.2f, std::string(BuiltInCourses::StepLandingText)}};
    course.checkpointLabels = {"第一层登台", "低台落地", "高台通过", "末段落地", "终点冲刺"};
    return course;
}

// A level's course is found by id and scenario together; the scenario alone is not enough, since
// levels 1 and 4 are both Flat.
struct LevelEntry {
    std::int32_t levelId;
    S0Scenario scenario;
    LevelCourse course;
};

// Built on the first call and kept until the program ends, so the references that For hands out
// stay valid. The list is const, as any change would show through them.
const std::vector<LevelEntry>& LevelEntries() {
    static const std::vector<LevelEntry> entries = {
        {1, S0Scenario::Flat, Level1()},
        {2, S0Scenario::Slope, Level2()},
        {3, S0Scenario::Pit, Level3()},
        {4, S0Scenario::Flat, Level4()},
    };
    return entries;
}

} // namespace

// The first call builds all the plain courses, whichever is asked for, and callers get references
// to these lasting objects. A value outside the three cases gets a default-made course with none
// of the pieces set here, so a new scenario needs its own case.
const LevelCourse& BuiltInCourses::Plain(S0Scenario scenario) {
    static const LevelCourse flat = PlainFlat();
    static const LevelCourse slope = PlainSlope();
    static const LevelCourse pit = PlainPit();
    static const LevelCourse none;
    switch (scenario) {
    case S0Scenario::Flat:
        return flat;
    case S0Scenario::Slope:
        return slope;
    case S0Scenario::Pit:
        return pit;
    }
    return none;
}

// Both keys must match, or the scenario's plain course is returned: (Flat, 4) gives level 4's
// decks, while (Pit, 4) gives the plain pit and (Flat, 2) the plain flat. An unknown id is thus no
// error.
const LevelCourse& BuiltInCourses::For(S0Scenario scenario, std::int32_t levelId) {
    for (const LevelEntry& entry : LevelEntries())
        if (entry.levelId == levelId && entry.scenario == scenario)
            return entry.course;
    return Plain(scenario);
}

} // namespace game
