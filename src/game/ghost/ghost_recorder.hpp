// Records the ghost of a run as it goes: a sample of the car's poses at a fixed rate of run time, the
// checkpoint times, and the finish. It only reads the poses it is handed, so it cannot touch the run.
#pragma once

#include "game/ghost/ghost_run.hpp"

#include <span>

namespace game {

class GhostRecorder {
public:
    /// `beams` in the frame body's coordinates (the launch form of the design), wheel sizes in design
    /// order; `sampleInterval` seconds between samples.
    GhostRecorder(std::vector<BeamData> beams, std::vector<WheelSize> wheelSizes,
                  float sampleInterval = DefaultSampleInterval);

    static constexpr float DefaultSampleInterval = 0.05f;

    /// Makes room for every sample of a run up to `seconds` long, so that recording it allocates no
    /// larger list on the way; a longer run still records, growing the list as it goes.
    void Reserve(float seconds);

    /// Called every rendered frame of the run with the run's clock: takes a sample on the first call and
    /// whenever another interval has passed since the last one. The finished ghost's poses are on the
    /// ghost's lattice (millimetres, tenths of degrees, milliseconds), so a stored ghost replays exactly
    /// these samples.
    /// A call with another number of wheels than the recorder was made with is ignored.
    void Sample(float elapsed, const GhostPose& frame, std::span<const GhostPose> wheels);
    /// Whether Sample at `elapsed` would take the poses, so a caller may skip reading them otherwise.
    bool SampleDue(float elapsed) const { return _run.frames.empty() || elapsed >= _nextSample; }
    void PassCheckpoint(float elapsed);
    /// The finished ghost; the last pose is sampled at the finish so the ghost ends where the run did.
    /// It is the recorder's own, lent until the recorder changes, so packing it copies no sample.
    const GhostRun& Finish(float elapsed, const GhostPose& frame, std::span<const GhostPose> wheels);

private:
    void Take(float elapsed, const GhostPose& frame, std::span<const GhostPose> wheels);

    GhostRun _run;
    std::size_t _onLattice = 0; // samples before this one have their poses on the lattice
    float _nextSample = 0.0f;
};

} // namespace game
