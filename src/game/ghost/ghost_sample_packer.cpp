// Packing ghost samples as they come.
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

/// The steps the stored form writes for a lattice `value` that was made from `known` steps. Below 2^22
/// steps a lattice value is within a quarter step of its steps once scaled back, so it rounds to them
/// again; further out (or for a value that was never a number) it is rounded afresh, as the stored form
/// always did.
std::int64_t Settled(std::int64_t known, float value, std::int32_t perUnit) {
    constexpr std::int64_t Exact = std::int64_t{1} << 22;
    return known > -Exact && known < Exact ? known : GhostCodec::LatticeSteps(value, perUnit);
}

/// The most bytes one sample packs to: its time step and three numbers a body.
constexpr std::size_t MaxSampleBytes = (1 + (1 + GhostCodec::MaxWheels) * 3) * ByteWriter::MaxVarintBytes;

} // namespace

GhostSamplePacker::GhostSamplePacker(std::size_t wheels)
    : _wheels(wheels), _failed(wheels > GhostCodec::MaxWheels) {}

void GhostSamplePacker::Reserve(std::size_t samples) {
    // Mostly a byte or two a number.
    _bytes.reserve(_bytes.size() + samples * (1 + 6 * (1 + _wheels)));
}

void GhostSamplePacker::Add(const GhostFrame& frame) {
    // Values out of range are refused below; they are not rounded here, where they might not fit.
    const auto stepsOf = [](float value, float bound, std::int32_t perUnit) {
        return Within(value, bound) ? GhostCodec::LatticeSteps(value, perUnit) : 0;
    };
    GhostSampleSteps steps;
    steps.time = stepsOf(frame.time, GhostCodec::MaxDuration, GhostCodec::StepsPerSecond);
    for (std::size_t body = 0; body <= frame.wheels.size() && body < steps.bodies.size(); ++body) {
        const GhostPose& pose = body == 0 ? frame.frame : frame.wheels[body - 1];
        steps.bodies[body] = {stepsOf(pose.position.x, GhostCodec::MaxCoordinate, GhostCodec::StepsPerMetre),
                              stepsOf(pose.position.y, GhostCodec::MaxCoordinate, GhostCodec::StepsPerMetre),
                              stepsOf(pose.angle, GhostCodec::MaxAngle, GhostCodec::StepsPerDegree)};
    }
    Add(frame, steps);
}

void GhostSamplePacker::Add(const GhostFrame& frame, const GhostSampleSteps& steps) {
    if (_failed)
        return;
    const std::int64_t time = Settled(steps.time, frame.time, GhostCodec::StepsPerSecond);
    if (!(frame.time >= 0.0f && frame.time <= GhostCodec::MaxDuration) || time <= _previousTime ||
        frame.wheels.size() != _wheels || _count >= GhostCodec::MaxFrames) {
        _failed = true;
        return;
    }
    std::array<std::uint8_t, MaxSampleBytes> bytes;
    std::uint8_t* at = bytes.data();
    at += ByteWriter::PutUnsigned(at, static_cast<std::uint64_t>(time - _previousTime - 1));
    for (std::size_t body = 0; body <= _wheels; ++body) {
        const GhostPose& pose = body == 0 ? frame.frame : frame.wheels[body - 1];
        if (!Fits(pose)) {
            _failed = true;
            return;
        }
        const std::array<std::int64_t, 3>& known = steps.bodies[body];
        const std::array<std::int64_t, 3> value{Settled(known[0], pose.position.x, GhostCodec::StepsPerMetre),
                                                Settled(known[1], pose.position.y, GhostCodec::StepsPerMetre),
                                                Settled(known[2], pose.angle, GhostCodec::StepsPerDegree)};
        GhostTrack& track = _tracks[body];
        for (std::size_t i = 0; i < 3; ++i)
            at += ByteWriter::PutUnsigned(at, ByteWriter::ZigZag(value[i] - track.Predict(i)));
        track.Push(value);
    }
    _bytes.insert(_bytes.end(), bytes.data(), at);
    _previousTime = time;
    ++_count;
}

} // namespace game
