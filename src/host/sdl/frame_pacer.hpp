// Frame deadlines for a window without vsync: a running schedule, so whole-millisecond sleeps cannot
// round the frame rate up.
#pragma once

#include <cstdint>
#include <optional>

namespace host {

/// Deadlines on a tick clock. The n-th frame after the schedule began is due exactly n / rate seconds
/// after it began, so a wait that ends a little late shortens the next one instead of slowing the rate.
/// A frame that ends a whole frame or more behind its deadline (a hitch) starts the schedule again from
/// that moment, rather than racing through a burst of frames to catch up.
class FramePacer {
public:
    struct Wait {
        std::uint32_t sleepMilliseconds = 0; // whole milliseconds to sleep first
        std::uint64_t deadline = 0;          // then yield until the clock reads this
    };

    explicit FramePacer(std::uint64_t ticksPerSecond) : _ticksPerSecond(ticksPerSecond) {}

    /// How to wait out the frame that ends at `now`; a non-positive rate waits for nothing.
    Wait Next(std::uint64_t now, int targetFrameRate);
    /// Forgets the schedule: the next frame starts a new one.
    void Reset() { _start.reset(); }

private:
    std::uint64_t _ticksPerSecond;
    std::optional<std::uint64_t> _start;
    std::uint64_t _frames = 0; // frames since _start, below one second's worth
    int _rate = 0;
};

} // namespace host
