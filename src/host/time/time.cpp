// The frame clock: scaled and unscaled frame time, and how many fixed steps each frame runs.
#include "host/time/time.hpp"

#include <algorithm>

namespace host {

void Time::SetFixedDeltaTime(float seconds) {
    if (seconds > 0.0f)
        _fixedDeltaTime = seconds;
}

float Time::InterpolationAlpha() const {
    return static_cast<float>(std::clamp(_accumulator / _fixedDeltaTime, 0.0, 1.0));
}

int Time::BeginFrame(float unscaledSeconds) {
    const float raw = std::max(unscaledSeconds, 0.0f);
    _unscaledDeltaTime = raw;
    _deltaTime = std::min(raw, _maximumDeltaTime) * _timeScale;
    _unscaledTime += raw;
    _time += _deltaTime;
    ++_frameCount;
    // The accumulator is a double so that thousands of 1/60 s frames do not drift against 0.02 s steps.
    _accumulator += _deltaTime;
    int steps = 0;
    const double step = _fixedDeltaTime;
    // A tiny tolerance keeps 3 frames of 1/150 s from missing the step they add up to.
    while (_accumulator + 1e-9 >= step) {
        _accumulator -= step;
        ++steps;
    }
    if (_accumulator < 0.0)
        _accumulator = 0.0;
    return steps;
}

} // namespace host
