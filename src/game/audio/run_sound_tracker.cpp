// The run's sounds by comparing two frames.
#include "game/audio/run_sound_tracker.hpp"

#include <algorithm>

namespace game {

void RunSoundTracker::Update(const RunSoundSample& sample, AudioCues& cues) {
    if (sample.vehicle != _last.vehicle) {
        // A launch or a restart: a new car whose run has passed nothing yet.
        _last = RunSoundSample{};
        _last.vehicle = sample.vehicle;
        _airborne = false;
        _fallSpeed = 0.0f;
    }
    cues.SetEngines(sample.driving ? sample.engines : 0, sample.power, sample.wheelSpeed);

    for (std::int32_t i = _last.checkpoints; i < sample.checkpoints; ++i)
        cues.Checkpoint(i);

    if (sample.driving) {
        if (sample.groundedWheels == 0) {
            _airborne = true;
            _fallSpeed = std::max(_fallSpeed, -sample.verticalVelocity);
        } else {
            if (_airborne && _fallSpeed >= HardLandingSpeed)
                cues.Impact(_fallSpeed);
            _airborne = false;
            _fallSpeed = 0.0f;
        }
    }

    if (sample.finished && !_last.finished && sample.vehicle != 0) {
        if (sample.success)
            cues.Finish(sample.stars);
        else
            cues.Failure();
    }
    _last = sample;
}

} // namespace game
