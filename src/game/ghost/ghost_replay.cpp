// Replaying a ghost between its samples.
#include "game/ghost/ghost_replay.hpp"

#include "game/domain/text_format.hpp"
#include "game/ghost/ghost_codec.hpp"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// Angles are blended as plain numbers, which works only because ghosts don't wrap them: from 350
// to 370 degrees the wheel turns 20 degrees forward, where a wrapped 350 to 10 would spin it back.
GhostPose Between(const GhostPose& a, const GhostPose& b, float t) {
    return {a.position + (b.position - a.position) * t, a.angle + (b.angle - a.angle) * t};
}

} // namespace

std::optional<GhostFrame> GhostReplay::At(float runTime) const {
    GhostFrame frame;
    if (!At(runTime, frame))
        return std::nullopt;
    return frame;
}

bool GhostReplay::At(float runTime, GhostFrame& frame) const {
    // On the samples' own millisecond lattice, so the frame that took a sample shows exactly that sample.
    const float time = GhostCodec::Seconds(runTime);
    const std::vector<GhostFrame>& frames = _run.frames;
    if (frames.empty())
        return false;
    // This test and the next leave only times strictly between the first and last sample, so the
    // search below finds neither the first sample nor the end, and both neighbours exist.
    if (time <= frames.front().time) {
        frame = frames.front();
        return true;
    }
    if (time >= frames.back().time) {
        frame = frames.back();
        return true;
    }
    const auto after = std::upper_bound(frames.begin(), frames.end(), time,
                                        [](float t, const GhostFrame& sample) { return t < sample.time; });
    const GhostFrame& b = *after;
    const GhostFrame& a = *(after - 1);
    if (time == a.time) {
        frame = a;
        return true;
    }
    // The divisor is positive because a.time < time < b.time here. With samples at 1.00 and 1.05,
    // time 1.02 gives t = 0.4.
    const float t = (time - a.time) / (b.time - a.time);
    frame.time = time;
    frame.frame = Between(a.frame, b.frame, t);
    // A reused frame still holds the last call's wheels, and push_back would append behind them.
    frame.wheels.clear();
    for (std::size_t i = 0; i < a.wheels.size() && i < b.wheels.size(); ++i)
        frame.wheels.push_back(Between(a.wheels[i], b.wheels[i], t));
    return true;
}

std::optional<float> GhostReplay::CheckpointTime(std::size_t index) const {
    if (index >= _run.checkpointTimes.size())
        return std::nullopt;
    return _run.checkpointTimes[index];
}

std::string GhostReplay::DeltaText(float runTime, float ghostTime) {
    // Rounded first, so a tie shows as "+0.0 秒" and never as a minus zero.
    const double tenths = std::nearbyint((static_cast<double>(runTime) - ghostTime) * 10.0);
    // The sign is added separately, so the magnitude drops it. 12.34 against 11.5 is 8.4 tenths,
    // rounded to 8, shown as "+0.8 秒"; -0.4 tenths rounds to -0.0, which is not below 0 and so
    // takes the plus.
    const std::string magnitude = FormatFixed(std::fabs(tenths) / 10.0, 1);
    return (tenths < 0 ? "\u2212" : "+") + magnitude + " 秒";
}

} // namespace game
