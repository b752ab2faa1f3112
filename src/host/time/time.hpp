// Frame time, time scale and the fixed step, and the clock that decides how many fixed steps a frame runs.
#pragma once

namespace host {

class Time {
public:
    /// Seconds of the current frame, scaled; inside a fixed step, the fixed step length.
    float DeltaTime() const { return _inFixedStep ? _fixedDeltaTime : _deltaTime; }
    float UnscaledDeltaTime() const { return _unscaledDeltaTime; }
    float TimeScale() const { return _timeScale; }
    void SetTimeScale(float scale) { _timeScale = scale < 0.0f ? 0.0f : scale; }
    float FixedDeltaTime() const { return _fixedDeltaTime; }
    /// Ignored for non-positive lengths.
    void SetFixedDeltaTime(float seconds);
    /// Longest scaled frame the fixed steps catch up on; a longer frame (a hitch) is cut to it.
    float MaximumDeltaTime() const { return _maximumDeltaTime; }
    void SetMaximumDeltaTime(float seconds) { _maximumDeltaTime = seconds; }

    double ScaledTime() const { return _time; }
    double UnscaledTime() const { return _unscaledTime; }
    long FrameCount() const { return _frameCount; }
    long FixedStepCount() const { return _fixedStepCount; }
    bool InFixedStep() const { return _inFixedStep; }
    /// How far the scaled time has gone from the last fixed step towards the next, 0..1.
    float InterpolationAlpha() const;

    /// Starts a frame of the given real length and returns how many fixed steps it runs.
    int BeginFrame(float unscaledSeconds);
    void BeginFixedStep() { _inFixedStep = true; }
    /// The next fixed step comes one whole fixed step of frame time from now, as in a scene's first
    /// frames: a run restarted now steps on the same frames as a freshly started one.
    void RestartFixedSteps() { _accumulator = 0.0; }
    void EndFixedStep() {
        _inFixedStep = false;
        ++_fixedStepCount;
    }

private:
    float _deltaTime = 0.0f;
    float _unscaledDeltaTime = 0.0f;
    float _timeScale = 1.0f;
    float _fixedDeltaTime = 0.02f;
    float _maximumDeltaTime = 1.0f / 3.0f;
    double _time = 0.0;
    double _unscaledTime = 0.0;
    double _accumulator = 0.0;
    long _frameCount = 0;
    long _fixedStepCount = 0;
    bool _inFixedStep = false;
};

} // namespace host
