// Sampling a run into its ghost.
#include "game/ghost/ghost_recorder.hpp"

#include "game/ghost/ghost_codec.hpp"

namespace game {

static_assert(GhostWheelPoses::Capacity >= GhostCodec::MaxWheels,
              "a sample holds every wheel a stored ghost has");

namespace {

GhostPose OnLattice(const GhostPose& pose) {
    return {{GhostCodec::Metres(pose.position.x), GhostCodec::Metres(pose.position.y)},
            GhostCodec::Degrees(pose.angle)};
}

} // namespace

GhostRecorder::GhostRecorder(std::vector<BeamData> beams, std::vector<WheelSize> wheelSizes,
                             float sampleInterval) {
    _run.sampleInterval = sampleInterval;
    for (BeamData& beam : beams) {
        beam.a = {GhostCodec::Metres(beam.a.x), GhostCodec::Metres(beam.a.y)};
        beam.b = {GhostCodec::Metres(beam.b.x), GhostCodec::Metres(beam.b.y)};
    }
    _run.beams = std::move(beams);
    for (WheelSize& size : wheelSizes)
        size = IsSmall(size) ? WheelSize::Small : WheelSize::Large;
    _run.wheelSizes = std::move(wheelSizes);
}

void GhostRecorder::Reserve(float seconds) {
    if (!(seconds > 0.0f) || !(_run.sampleInterval > 0.0f))
        return;
    // One sample at the start and one per interval, the finish's, and one for the clock's rounding.
    const double samples = static_cast<double>(seconds) / static_cast<double>(_run.sampleInterval) + 3.0;
    _run.frames.reserve(samples < static_cast<double>(GhostCodec::MaxFrames)
                            ? static_cast<std::size_t>(samples)
                            : GhostCodec::MaxFrames);
}

void GhostRecorder::Take(float elapsed, const GhostPose& frame, std::span<const GhostPose> wheels) {
    // A car with more wheels than a sample holds has no storable ghost: it records nothing.
    if (wheels.size() != _run.wheelSizes.size() || wheels.size() > GhostWheelPoses::Capacity ||
        _run.frames.size() >= GhostCodec::MaxFrames)
        return;
    const float time = GhostCodec::Seconds(elapsed);
    if (!_run.frames.empty() && time <= _run.frames.back().time)
        return;
    // The poses go on the lattice at the finish: a run that ends without one never rounds them.
    GhostFrame& sample = _run.frames.emplace_back();
    sample.time = time;
    sample.frame = frame;
    for (const GhostPose& wheel : wheels)
        sample.wheels.push_back(wheel);
}

void GhostRecorder::Sample(float elapsed, const GhostPose& frame, std::span<const GhostPose> wheels) {
    if (!SampleDue(elapsed))
        return;
    Take(elapsed, frame, wheels);
    // From the sample's planned time, not from the frame's: frames drift, the rate does not.
    while (_nextSample <= elapsed)
        _nextSample += _run.sampleInterval;
}

void GhostRecorder::PassCheckpoint(float elapsed) {
    if (_run.checkpointTimes.size() < GhostCodec::MaxCheckpoints)
        _run.checkpointTimes.push_back(GhostCodec::Seconds(elapsed));
}

const GhostRun& GhostRecorder::Finish(float elapsed, const GhostPose& frame,
                                      std::span<const GhostPose> wheels) {
    Take(elapsed, frame, wheels);
    _run.finishTime = GhostCodec::Seconds(elapsed);
    for (; _onLattice < _run.frames.size(); ++_onLattice) {
        GhostFrame& sample = _run.frames[_onLattice];
        sample.frame = OnLattice(sample.frame);
        for (GhostPose& wheel : sample.wheels)
            wheel = OnLattice(wheel);
    }
    return _run;
}

} // namespace game
