// Turns what a test run shows frame by frame into sounds: the engines' hum while the car drives, a
// thump on a hard landing, a chime per checkpoint, the fanfare or the failure tone at the end.
#pragma once

#include "game/audio/audio_cues.hpp"

#include <cstdint>

namespace game {

/// One rendered frame of a run, as the editor and the vehicle show it.
struct RunSoundSample {
    std::uintptr_t vehicle = 0; // identity of the car on the course; 0 for none, new on every launch
    bool driving = false;       // on the course, neither paused nor finished
    bool finished = false;
    bool success = false;
    std::int32_t checkpoints = 0; // passed in this run
    std::int32_t stars = 0;       // of the run, once it succeeded
    std::int32_t engines = 0;
    float power = 0.0f;      // the drive's share of full torque, 0..1
    float wheelSpeed = 0.0f; // the wheels' mean rim speed, m/s
    std::int32_t groundedWheels = 0;
    float verticalVelocity = 0.0f; // the frame's, m/s, up positive
};

class RunSoundTracker {
public:
    /// Slower landings make no sound: a car settling on its wheels is not an impact.
    static constexpr float HardLandingSpeed = 2.0f;

    /// Compares with the previous frame and sends the sounds of what changed.
    void Update(const RunSoundSample& sample, AudioCues& cues);

private:
    RunSoundSample _last;
    bool _airborne = false;
    float _fallSpeed = 0.0f; // the fastest descent since the wheels left the ground
};

} // namespace game
