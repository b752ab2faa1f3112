// Packing a ghost's samples into its stored form.
#include "game/ghost/ghost_sample_packer.hpp"

#include "game/domain/byte_stream.hpp"
#include "game/ghost/ghost_codec.hpp"

#include <cmath>

namespace game {

namespace {

bool Within(float value, float bound) {
    return std::fabs(value) <= bound; // false for NaN
}

bool Fits(const GhostPose& pose) {
    return Within(pose.position.x, GhostCodec::MaxCoordinate) &&
           Within(pose.position.y, GhostCodec::MaxCoordinate) && Within(pose.angle, GhostCodec::MaxAngle);
}

/// The most bytes one sample packs to: its time step and three numbers a body.
constexpr std::size_t MaxSampleBytes = (1 + (1 + GhostCodec::MaxWheels) * 3) * ByteWriter::MaxVarintBytes;

} // namespace

// Too many wheels fails the packer at once, so Add returns before it could index past the fixed
// array of tracks.
GhostSamplePacker::GhostSamplePacker(std::size_t wheels)
    : _wheels(wheels), _failed(wheels > GhostCodec::MaxWheels) {}

void GhostSamplePacker::Reserve(std::size_t samples) {
    // Mostly a byte or two a number.
    _bytes.reserve(_bytes.size() + samples * (1 + 6 * (1 + _wheels)));
}

void GhostSamplePacker::Add(const GhostFrame& frame) {
    if (_failed)
        return;
    const std::int64_t time = GhostCodec::LatticeSteps(frame.time, GhostCodec::StepsPerSecond);
    if (!(frame.time >= 0.0f && frame.time <= GhostCodec::MaxDuration) || time <= _previousTime ||
        frame.wheels.size() != _wheels || _count >= GhostCodec::MaxFrames) {
        _failed = true;
        return;
    }
    // The sample is built here and appended only when every body fits, so a failure halfway leaves
    // no partial sample in _bytes.
    std::array<std::uint8_t, MaxSampleBytes> bytes;
    std::uint8_t* at = bytes.data();
    // Times rise by at least one step, so the gap less one is never negative. With _previousTime
    // starting at -1, samples at 0 and 0.05 s store 0 and 49.
    at += ByteWriter::PutUnsigned(at, static_cast<std::uint64_t>(time - _previousTime - 1));
    for (std::size_t body = 0; body <= _wheels; ++body) {
        const GhostPose& pose = body == 0 ? frame.frame : frame.wheels[body - 1];
        // Checked before the rounding below, so that only bounded, non-NaN values are converted to
        // integers.
        if (!Fits(pose)) {
            _failed = true;
            return;
        }
        const std::array<std::int64_t, 3> steps{
            GhostCodec::LatticeSteps(pose.position.x, GhostCodec::StepsPerMetre),
            GhostCodec::LatticeSteps(pose.position.y, GhostCodec::StepsPerMetre),
            GhostCodec::LatticeSteps(pose.angle, GhostCodec::StepsPerDegree)};
        GhostTrack& track = _tracks[body];
        // ZigZag keeps small differences of either sign small as unsigned numbers. For x steps
        // 1000, 1100 and 1205 the predictions are 0, 1000 and 1200, so 1000, 100 and 5 are stored.
        for (std::size_t i = 0; i < 3; ++i)
            at += ByteWriter::PutUnsigned(at, ByteWriter::ZigZag(steps[i] - track.Predict(i)));
        // Only after all three differences are taken: pushed earlier, the pose would take part in
        // its own prediction, and the reader could not repeat it.
        track.Push(steps);
    }
    _bytes.insert(_bytes.end(), bytes.data(), at);
    _previousTime = time;
    ++_count;
}

} // namespace game
