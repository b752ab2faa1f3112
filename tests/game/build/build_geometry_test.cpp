// Stroke thinning, closest points, the straight-beam snap and segment crossings.
#include "game/build/build_geometry.hpp"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace game {
namespace {

using Points = std::vector<Vec2>;

// The first and last point stay whatever the tolerance, even when they coincide. A point between
// them stays when it lies more than the tolerance from the chord: 0.09 m is kept at a tolerance of
// 0.08, exactly 0.08 is dropped.
TEST(BuildGeometryTest, SimplifyKeepsOnlyPointsStrictlyBeyondTheTolerance) {
    struct Case {
        const char* what;
        Points input;
        float tolerance;
        // Compared exactly, because simplifying picks points from the input and computes no new
        // ones.
        Points expected;
    };
    // Out and back needs the distance to the chord as a segment: (2, 0) lies on the line through
    // (0, 0) and (1, 0), but 1 m beyond its end, so it stays. In the closed loop the chord has no
    // length, and (1, 1) is farthest from that single point. The corner case splits at (2, 0),
    // after which both halves are straight and lose their middle points.
    const Case cases[] = {
        {"no point", {}, 0.08f, {}},
        {"one point", {{1.0f, 2.0f}}, 0.08f, {{1.0f, 2.0f}}},
        {"two points", {{0.0f, 0.0f}, {0.0f, 0.0f}}, 0.08f, {{0.0f, 0.0f}, {0.0f, 0.0f}}},
        {"collinear", {{0.0f, 0.0f}, {1.0f, 0.0f}, {2.0f, 0.0f}}, 0.08f, {{0.0f, 0.0f}, {2.0f, 0.0f}}},
        {"exactly at tolerance",
         {{0.0f, 0.0f}, {1.0f, 0.08f}, {2.0f, 0.0f}},
         0.08f,
         {{0.0f, 0.0f}, {2.0f, 0.0f}}},
        {"just beyond",
         {{0.0f, 0.0f}, {1.0f, 0.09f}, {2.0f, 0.0f}},
         0.08f,
         {{0.0f, 0.0f}, {1.0f, 0.09f}, {2.0f, 0.0f}}},
        {"out and back",
         {{0.0f, 0.0f}, {2.0f, 0.0f}, {1.0f, 0.0f}},
         0.08f,
         {{0.0f, 0.0f}, {2.0f, 0.0f}, {1.0f, 0.0f}}},
        {"corner then straight",
         {{0.0f, 0.0f}, {1.0f, 0.0f}, {2.0f, 0.0f}, {2.0f, 1.0f}, {2.0f, 2.0f}},
         0.08f,
         {{0.0f, 0.0f}, {2.0f, 0.0f}, {2.0f, 2.0f}}},
        {"closed loop",
         {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}},
         0.08f,
         {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BuildGeometry::Simplify(c.input, c.tolerance), c.expected) << c.what;
}

TEST(BuildGeometryTest, SimplifyPrefersTheEarliestOfEqualDeviations) {
    // Points 1 and 2 lie equally far from the chord; the first is kept, and then the second, judged
    // against the chord from the first, lies within the tolerance.
    const Points input{{0.0f, 0.0f}, {1.0f, 0.5f}, {2.0f, 0.5f}, {3.0f, 0.0f}};
    // Both inner points are 0.5 from the first chord. Keeping (1, 0.5) leaves (2, 0.5) about 0.243
    // from the chord to (3, 0), just within 0.25. Picking the later point first would give the
    // mirrored result.
    EXPECT_EQ(BuildGeometry::Simplify(input, 0.25f), (Points{{0.0f, 0.0f}, {1.0f, 0.5f}, {3.0f, 0.0f}}));
}

// The point is projected onto the segment and the result held between its ends. For (0.5, 3) on a
// segment of length 2 the fraction is 0.25, giving (0.5, 0); for (3, 1) it would be 1.5 and is cut
// to 1, the end b. Segments under 1 mm skip the division by their tiny length and return a, even
// when b is nearer.
TEST(BuildGeometryTest, ClosestPoint) {
    struct Case {
        Vec2 point, a, b, expected;
    };
    const Case cases[] = {
        {{5.0f, 5.0f}, {1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f}},    // degenerate segment
        {{3.0f, 1.0f}, {0.0f, 0.0f}, {2.0f, 0.0f}, {2.0f, 0.0f}},    // beyond b
        {{-1.0f, -1.0f}, {0.0f, 0.0f}, {2.0f, 0.0f}, {0.0f, 0.0f}},  // before a
        {{0.5f, 3.0f}, {0.0f, 0.0f}, {2.0f, 0.0f}, {0.5f, 0.0f}},    // inside
        {{1.0f, 0.0f}, {0.0f, 0.0f}, {0.0005f, 0.0f}, {0.0f, 0.0f}}, // shorter than 1 mm counts as a
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BuildGeometry::ClosestPoint(c.point, c.a, c.b), c.expected)
            << c.point.x << "," << c.point.y << " on " << c.a.x << "," << c.a.y << "–" << c.b.x << ","
            << c.b.y;
    }
}

TEST(BuildGeometryTest, SegmentIntersectionIncludesEndsAndNeverParallels) {
    struct Case {
        const char* what;
        Vec2 a, b, c, d;
        bool crosses;
        Vec2 point;
    };
    // Both fractions must lie from 0 to 1, ends included. In the fifth case the lines meet at (3,
    // 0), 1.5 times along the first segment; in the last they meet at (1, 0), before the second
    // one begins. Parallel segments have no single meeting point and report none, even when they
    // overlap.
    const Case cases[] = {
        {"plain crossing", {0, 0}, {2, 0}, {1, -1}, {1, 1}, true, {1, 0}},
        {"touching at an end", {0, 0}, {2, 0}, {2, 0}, {2, 1}, true, {2, 0}},
        {"collinear overlap", {0, 0}, {2, 0}, {1, 0}, {3, 0}, false, {0, 0}},
        {"parallel", {0, 0}, {2, 0}, {0, 1}, {2, 1}, false, {0, 0}},
        {"short of the other", {0, 0}, {2, 0}, {3, -1}, {3, 1}, false, {0, 0}},
        {"other falls short", {0, 0}, {2, 0}, {1, 0.5f}, {1, 2}, false, {0, 0}},
    };
    for (const Case& c : cases) {
        // The start value differs from each expected point, so the test also proves that a miss
        // resets the output to (0, 0) instead of leaving it alone.
        Vec2 point{9.0f, 9.0f};
        EXPECT_EQ(BuildGeometry::SegmentIntersection(c.a, c.b, c.c, c.d, point), c.crosses) << c.what;
        EXPECT_EQ(point, c.point) << c.what;
    }
}

// Angle and length are rounded separately, to 15 degrees and 0.25 m. The drag to (0.5, 0.3) has
// about 31 degrees and 0.583 m, which become 30 degrees and two steps, 0.5 m.
TEST(BuildGeometryTest, SnapStraightBeamRoundsAngleAndLength) {
    const Vec2 origin{0.0f, 0.0f};
    EXPECT_EQ(BuildGeometry::SnapStraightBeam(origin, {0.6f, 0.02f}, 15.0f, 0.25f), (Vec2{0.5f, 0.0f}));
    const Vec2 thirty = BuildGeometry::SnapStraightBeam(origin, {0.5f, 0.3f}, 15.0f, 0.25f);
    EXPECT_NEAR(thirty.x, 0.5f * std::cos(30.0f * 3.14159265f / 180.0f), 1e-6f);
    EXPECT_NEAR(thirty.y, 0.25f, 1e-6f);
    // A drag of 0.1 m rounds to zero steps and is raised to one, so a real drag never yields a
    // beam without length.
    EXPECT_EQ(BuildGeometry::SnapStraightBeam(origin, {0.1f, 0.0f}, 15.0f, 0.25f), (Vec2{0.25f, 0.0f}));
    EXPECT_EQ(BuildGeometry::SnapStraightBeam(origin, {0.0f, 0.0f}, 15.0f, 0.25f), origin);
    // A drag of 0.05 mm counts as no drag: the start comes back instead of a beam of the minimum
    // length.
    EXPECT_EQ(BuildGeometry::SnapStraightBeam({1.0f, 1.0f}, {1.00005f, 1.0f}, 15.0f, 0.25f),
              (Vec2{1.0f, 1.0f}));
    // Going through an angle of -90 degrees leaves a tiny rounding error in x, so this result is
    // compared with a tolerance.
    const Vec2 down = BuildGeometry::SnapStraightBeam({1.0f, 1.0f}, {1.0f, 0.0f}, 15.0f, 0.25f);
    EXPECT_NEAR(down.x, 1.0f, 1e-6f);
    EXPECT_NEAR(down.y, 0.0f, 1e-6f);
}

TEST(BuildGeometryTest, SnapStraightBeamSendsExactHalvesToEven) {
    // Lengths of exactly 1.5 and 2.5 steps (1.5 → 2 steps, 2.5 → 2 steps) and 0.5 step (→ the minimum).
    struct Case {
        float rawLength;
        float expected;
    };
    // These lengths are exact in binary, so the quotients are true halves. Rounding halves upwards
    // would turn 0.625 into 0.75, and rounding them down would turn 0.875 into 0.75; to even gives
    // 0.5 and 1.0.
    const Case cases[] = {{0.375f, 0.5f}, {0.625f, 0.5f}, {0.125f, 0.25f}, {0.875f, 1.0f}};
    for (const Case& c : cases) {
        EXPECT_EQ(BuildGeometry::SnapStraightBeam({0.0f, 0.0f}, {c.rawLength, 0.0f}, 15.0f, 0.25f),
                  (Vec2{c.expected, 0.0f}))
            << c.rawLength;
    }
}

// Computes a.x * b.y - a.y * b.x: positive when b lies counter-clockwise from a, negative when the
// two are swapped. For (2, 3) and (4, 6) it is 12 - 12 = 0, as for any parallel pair.
TEST(BuildGeometryTest, CrossIsTheSignedArea) {
    EXPECT_EQ(BuildGeometry::Cross({1.0f, 0.0f}, {0.0f, 1.0f}), 1.0f);
    EXPECT_EQ(BuildGeometry::Cross({0.0f, 1.0f}, {1.0f, 0.0f}), -1.0f);
    EXPECT_EQ(BuildGeometry::Cross({2.0f, 3.0f}, {4.0f, 6.0f}), 0.0f);
}

} // namespace
} // namespace game
