// Snapping to a frame made ready once, with or without its grid, gives the answers of looking every beam
// end up for every point: random designs with points in a thin band around the snap radius, ties, missing
// nodes, repeated ids, long beams over many cells and nodes off the grid.
#include "fixtures/blueprint_fixtures.hpp"
#include "game/build/build_geometry.hpp"
#include "game/build/frame_snap.hpp"

#include <bit>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace game {
namespace {

// The plain search: the first node with the id, every node, then every beam's closest point.
bool SnapByScanning(const EditableBlueprint& design, Vec2 position, float radius, Vec2& snapped) {
    auto nodePosition = [&design](std::int32_t id) {
        for (const EditableNode& node : design.nodes)
            if (node.id == id)
                return node.position;
        return Vec2{0.0f, 0.0f};
    };
    snapped = position;
    float best = radius;
    for (const EditableNode& node : design.nodes) {
        const float d = Distance(position, node.position);
        if (d <= best) {
            snapped = node.position;
            best = d;
        }
    }
    for (const EditableBeam& beam : design.beams) {
        const Vec2 c =
            BuildGeometry::ClosestPoint(position, nodePosition(beam.nodeA), nodePosition(beam.nodeB));
        const float d = Distance(position, c);
        if (d <= best) {
            snapped = c;
            best = d;
        }
    }
    return best < radius;
}

TEST(FrameSnap, AgreesWithScanningEveryBeamEndOnRandomDesigns) {
    std::mt19937 random(20261226);
    std::uniform_real_distribution<float> coordinate(-3.0f, 3.0f);
    std::uniform_real_distribution<float> band(0.9f, 1.1f);
    std::uniform_real_distribution<float> angle(0.0f, 6.2831853f);
    int snaps = 0, misses = 0;
    for (int round = 0; round < 300; ++round) {
        EditableBlueprint design;
        const int nodes = 2 + round % 30;
        for (int i = 0; i < nodes; ++i) {
            // Now and then a repeated id, a node on the same spot as another, or a round position for ties.
            const std::int32_t id = round % 7 == 0 && i == nodes - 1 ? 1 : i + 1;
            Vec2 p{coordinate(random), coordinate(random)};
            if (i % 5 == 4)
                p = design.nodes[static_cast<std::size_t>(i - 1)].position;
            if (round % 3 == 0)
                p = {std::round(p.x), std::round(p.y)};
            // Now and then a node far out (off the grid) or not a number at all.
            if (round % 13 == 0 && i == 1)
                p = {2.0e5f, 1.0f};
            if (round % 17 == 0 && i == 2)
                p = {std::nanf(""), 0.5f};
            design.nodes.push_back({id, p});
        }
        const int beams = round % 40;
        for (int i = 0; i < beams; ++i) {
            const std::int32_t a = 1 + static_cast<std::int32_t>(random() % static_cast<unsigned>(nodes));
            // One beam in eleven names a node that is not there.
            const std::int32_t b =
                i % 11 == 10 ? 999 : 1 + static_cast<std::int32_t>(random() % static_cast<unsigned>(nodes));
            design.beams.push_back({100 + i, a, b});
        }
        const FrameSnap plain(design);
        const FrameSnap gridded = FrameSnap::ForManyPoints(design);
        const float radius = round % 2 == 0 ? 0.1f : 0.45f;
        for (int k = 0; k < 60; ++k) {
            // Points about one radius from a node or a beam, where the choice is closest to going either way.
            Vec2 anchor = design.nodes[random() % design.nodes.size()].position;
            if (!design.beams.empty() && k % 2 == 0) {
                const EditableBeam& beam = design.beams[random() % design.beams.size()];
                Vec2 a{0.0f, 0.0f}, b{0.0f, 0.0f};
                for (const EditableNode& node : design.nodes)
                    if (node.id == beam.nodeA) {
                        a = node.position;
                        break;
                    }
                for (const EditableNode& node : design.nodes)
                    if (node.id == beam.nodeB) {
                        b = node.position;
                        break;
                    }
                anchor = a + (b - a) * 0.37f;
            }
            const float r = radius * band(random);
            const float t = angle(random);
            const Vec2 position = k % 9 == 0 ? anchor : anchor + Vec2{r * std::cos(t), r * std::sin(t)};
            Vec2 expected;
            const bool expectedHit = SnapByScanning(design, position, radius, expected);
            for (const FrameSnap* frame : {&plain, &gridded}) {
                Vec2 actual;
                const bool hit = frame->Snap(position, radius, actual);
                const char* which = frame == &plain ? "plain" : "gridded";
                ASSERT_EQ(hit, expectedHit) << which << " round " << round << " point " << k;
                // A point at a node that is not a number stays where it is: compare the bits.
                ASSERT_EQ(std::bit_cast<std::uint64_t>(actual), std::bit_cast<std::uint64_t>(expected))
                    << which << " round " << round << " point " << k << ": " << actual.x << ", " << actual.y
                    << " against " << expected.x << ", " << expected.y;
            }
            (expectedHit ? snaps : misses) += 1;
        }
    }
    EXPECT_GT(snaps, 2000);
    EXPECT_GT(misses, 2000);
}

TEST(FrameSnap, TheGridAgreesOnTheDesignsAtTheCaps) {
    for (const bool crossing : {false, true}) {
        const EditableBlueprint design = fixtures::CapsDesign(crossing);
        const FrameSnap plain(design);
        const FrameSnap gridded = FrameSnap::ForManyPoints(design);
        std::vector<Vec2> points;
        for (const EditableWheel& wheel : design.wheels)
            points.push_back(wheel.position);
        for (const EditableNode& node : design.nodes)
            points.push_back(node.position + Vec2{0.031f, -0.017f});
        int hits = 0;
        for (const Vec2 p : points)
            for (const float radius : {0.06f, 0.3f}) {
                Vec2 expected, actual;
                const bool expectedHit = plain.Snap(p, radius, expected);
                ASSERT_EQ(gridded.Snap(p, radius, actual), expectedHit)
                    << crossing << " " << p.x << ", " << p.y;
                ASSERT_EQ(actual.x, expected.x) << crossing << " " << p.x << ", " << p.y;
                ASSERT_EQ(actual.y, expected.y) << crossing << " " << p.x << ", " << p.y;
                hits += expectedHit ? 1 : 0;
            }
        EXPECT_GT(hits, 1000) << crossing;
    }
}

TEST(FrameSnap, AnEmptyDesignSnapsNothing) {
    for (const FrameSnap& frame :
         {FrameSnap(EditableBlueprint{}), FrameSnap::ForManyPoints(EditableBlueprint{})}) {
        Vec2 snapped{9.0f, 9.0f};
        EXPECT_FALSE(frame.Snap({1.0f, 2.0f}, 0.5f, snapped));
        EXPECT_EQ(snapped.x, 1.0f);
        EXPECT_EQ(snapped.y, 2.0f);
    }
}

} // namespace
} // namespace game
