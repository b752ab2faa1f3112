// A level's course as data: the boxes it is built from, its pit and markers, and the places where a
// test run is judged by the course's own rules (a missed step, a wheel in a pit, a stall at an obstacle).
#pragma once

#include "game/domain/vec2.hpp"

#include <optional>
#include <string>
#include <vector>

namespace game {

/// One static box of a course. Ground pieces look like the road; obstacle pieces are dark with hazard
/// stripes.
struct CoursePiece {
    std::string name;
    bool obstacle = false;
    Vec2 centre;        ///< world metres
    Vec2 size;          ///< width × height before rotation, metres
    float angle = 0.0f; ///< degrees, counter-clockwise

    bool operator==(const CoursePiece&) const = default;
};

/// A hole in the ground: its guide markers stand on the edges, a red block under the centre shows where
/// a fall ends.
struct CoursePit {
    float startX = 0.0f;
    float endX = 0.0f;
    float centerX = 0.0f;

    bool operator==(const CoursePit&) const = default;
};

/// Where a falling car has missed one of the course's landings: the frame body past `afterX` and below
/// `belowY`. It names the fall better than "off the road", so it is judged before the road's edges.
struct FallZone {
    float afterX = 0.0f;
    float belowY = 0.0f;
    std::string text;

    bool operator==(const FallZone&) const = default;
};

/// A hole a wheel drops into whatever the frame does: any wheel strictly between `fromX` and `toX` and
/// below `belowY` ends the run.
struct WheelTrap {
    float fromX = 0.0f;
    float toX = 0.0f;
    float belowY = 0.0f;
    std::string text;

    bool operator==(const WheelTrap&) const = default;
};

/// The run keeps two stall timers; each stall zone of a course runs on its own one.
enum class StallTimer : int { SlopeFoot = 0, Pit = 1 };

/// An obstacle a weak or low car gets stuck at: creeping slower than `speed` between `fromX` and `toX`
/// (inclusive) with a wheel on the ground runs the timer up, anything else runs it down twice as fast;
/// at `seconds` the run ends.
struct StallZone {
    StallTimer timer = StallTimer::SlopeFoot;
    float fromX = 0.0f;
    float toX = 0.0f;
    float speed = 0.0f;   ///< metres per second, along x
    float seconds = 0.0f; ///< frame time
    std::string text;

    bool operator==(const StallZone&) const = default;
};

/// A course: what is built, then what the test run judges on it beyond the rules every course shares.
struct LevelCourse {
    std::vector<CoursePiece> pieces; ///< built in this order
    bool slopeFootMarker = false;    ///< the guide marker at the slope's foot
    std::optional<CoursePit> pit;
    float goalBadgeY = 0.0f; ///< the surface height under the course's default finish

    std::vector<FallZone> fallZones;
    std::vector<WheelTrap> wheelTraps; ///< judged before the stall zones
    std::vector<StallZone> stallZones;
    std::string timeUpText;                    ///< empty: the common out-of-time text
    std::vector<std::string> checkpointLabels; ///< by index, the last repeating; empty: numbered

    bool operator==(const LevelCourse&) const = default;
};

} // namespace game
