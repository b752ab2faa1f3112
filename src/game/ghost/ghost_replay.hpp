// Plays a ghost back: the poses at any run time, interpolated between the two samples around it, and the
// ghost's time at each checkpoint for the delta a new run shows there.
#pragma once

#include "game/ghost/ghost_run.hpp"

#include <optional>
#include <string>

namespace game {

class GhostReplay {
public:
    explicit GhostReplay(GhostRun run) : _run(std::move(run)) {}

    /// The poses at run time `time` (taken to the millisecond, as samples are): a sample's own poses at
    /// its time, positions and angles linearly between two samples, the first sample before it and the last
    /// after it. Nothing for a ghost without samples.
    std::optional<GhostFrame> At(float time) const;
    /// The same poses written into `frame`, whose wheel list keeps its room (a frame of a run replays
    /// without allocating); false, leaving `frame` as it was, for a ghost without samples.
    bool At(float time, GhostFrame& frame) const;
    /// The run time at which the ghost passed checkpoint `index` (from 0), if it did.
    std::optional<float> CheckpointTime(std::size_t index) const;
    const GhostRun& Run() const { return _run; }

    /// The text shown at a checkpoint: how far the new run is behind (+) or ahead (−) of the ghost, in
    /// tenths of a second: "+0.8 秒", "−0.3 秒".
    static std::string DeltaText(float runTime, float ghostTime);

private:
    GhostRun _run;
};

} // namespace game
