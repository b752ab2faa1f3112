// What the game asks to hear: the engines' drive and the moments of play that make a sound.
#pragma once

#include <cstdint>

namespace game {

enum class UiSound : std::uint8_t { Place, Refusal, Button };

/// Called on the game thread; a sink never blocks it.
class AudioCues {
public:
    virtual ~AudioCues() = default;

    /// The running engines this frame: `count` voices (0 falls silent) at `power` 0..1 of full torque
    /// with the wheels' rim speed `wheelSpeed` in m/s.
    virtual void SetEngines(int count, float power, float wheelSpeed) = 0;
    /// The frame met the ground at `speed` m/s.
    virtual void Impact(float speed) = 0;
    /// Checkpoint `index` (from 0) was passed.
    virtual void Checkpoint(int index) = 0;
    /// The run reached the finish with `stars` 1..3: one note for each.
    virtual void Finish(int stars) = 0;
    virtual void Failure() = 0;
    virtual void Ui(UiSound sound) = 0;
};

} // namespace game
