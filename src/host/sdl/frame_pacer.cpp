// The running frame schedule of a window without vsync.
#include "host/sdl/frame_pacer.hpp"

namespace host {

FramePacer::Wait FramePacer::Next(std::uint64_t now, int targetFrameRate) {
    if (targetFrameRate <= 0 || _ticksPerSecond == 0) {
        Reset();
        return {0, now};
    }
    const auto rate = static_cast<std::uint64_t>(targetFrameRate);
    if (!_start || targetFrameRate != _rate) {
        _start = now;
        _frames = 0;
        _rate = targetFrameRate;
    }
    ++_frames;
    // A whole second's worth of frames is exactly one second of ticks: moving the start keeps the
    // product small and the schedule exact however long the game runs.
    if (_frames >= rate) {
        *_start += _ticksPerSecond;
        _frames -= rate;
    }
    const std::uint64_t deadline = *_start + _frames * _ticksPerSecond / rate;
    const std::uint64_t frame = _ticksPerSecond / rate;
    if (now >= deadline + frame) {
        _start = now;
        _frames = 0;
        return {0, now};
    }
    if (now >= deadline)
        return {0, deadline};
    const std::uint64_t sleep = (deadline - now) * 1000 / _ticksPerSecond;
    return {static_cast<std::uint32_t>(sleep), deadline};
}

} // namespace host
