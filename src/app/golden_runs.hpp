// The runs whose signatures every build of the game must give bit for bit (a ghost or a shared design
// recorded on a phone replays the same on a desktop): the prototype's three courses and the example car
// on the first four levels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace app {

struct GoldenRun {
    std::string name; // "prototype Flat", "level 1"
    std::uint32_t signature = 0;
    bool ran = false; // false: the run could not be made (`signature` is then 0)
};

/// Runs each of them headless and returns their signatures in a fixed order.
std::vector<GoldenRun> RunGoldenRuns();

/// "name XXXXXXXX" lines, the signature in upper-case hexadecimal ("name failed" for a run not made).
std::string FormatGoldenRuns(const std::vector<GoldenRun>& runs);

} // namespace app
