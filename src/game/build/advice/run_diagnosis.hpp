// What a test run showed, told beside the judge's verdict: a car lying on its side or on its roof, high-
// centred on an edge, stuck without moving, short of power on a climb, or dropped off the course. A pure
// watcher of the run's frames; it never ends a run and never changes what the judge decides.
#pragma once

#include "game/domain/vec2.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

/// What the diagnosis reads of the car once per rendered frame of a run.
struct RunObservation {
    float time = 0.0f;          ///< run seconds, this frame's included
    Vec2 position;              ///< the frame body's position, metres
    Vec2 velocity;              ///< the frame body's velocity, metres per second
    float rotation = 0.0f;      ///< the frame body's rotation, degrees, any number of turns
    int groundedWheels = 0;     ///< wheels that touched the ground in the last physics step
    int wheels = 0;             ///< wheels on the car
    bool frameOnGround = false; ///< a beam or an engine touches the course
    float power = 0.0f;         ///< the engines' power ratio, 0..1 (0 without an engine)
    /// The fastest tyre surface speed of a grounded wheel, metres per second (|ω|·r).
    float groundedTyreSpeed = 0.0f;
    /// The front wheel (largest x) touches the ground.
    bool frontWheelGrounded = false;
    /// The lowest wheel centre, metres (without wheels: the frame's position).
    Vec2 lowestWheel;
};

enum class RunFindingKind {
    None,
    OnSide,      ///< lying on its side, beyond 60° for over a second
    UpsideDown,  ///< on its roof, beyond 135° for over a second
    HighCentred, ///< the frame rests on the course while no wheel grips
    Stuck,       ///< under 0.1 m forward in 3 s
    LowPower,    ///< climbing at full power and still slowing down
    WheelInPit,  ///< a wheel dropped below the road into a gap
    FellOff,     ///< the car dropped off the course
};

/// Why a stuck car does not move on, when the frames tell it.
enum class StuckCause {
    Unknown,
    NoWheelOnGround,
    AgainstStep, ///< the front wheel is on the ground, pushed at full power, and does not turn
    WheelsSpinning,
    FrameDragging, ///< every wheel grips, but the frame rests on the course and holds the car
};

struct RunFinding {
    RunFindingKind kind = RunFindingKind::None;
    StuckCause cause = StuckCause::Unknown;
    float x = 0.0f;     ///< where it began, metres
    float t = 0.0f;     ///< when it began, run seconds
    float angle = 0.0f; ///< the frame's angle then, degrees in (−180, 180]

    bool operator==(const RunFinding&) const = default;
};

class RunDiagnosis {
public:
    static constexpr float TipAngle = 60.0f;
    static constexpr float RoofAngle = 135.0f;
    static constexpr float TipSeconds = 1.0f;
    static constexpr float StuckDistance = 0.1f;
    static constexpr float StuckSeconds = 3.0f;
    static constexpr float HighCentreSeconds = 1.0f;
    static constexpr float LowPowerSeconds = 1.0f;
    /// A wheel centre this far below the road's top has left the road.
    static constexpr float WheelDropY = -0.6f;
    static constexpr float FallY = -1.2f;

    /// Watches one more frame.
    void Observe(const RunObservation& frame);

    /// What holds at this frame (the newest condition that still lasts), or None.
    const RunFinding& Live() const { return _live; }
    /// The run's story told in one finding: a drop ends it; else what holds at the last frame, else the
    /// last thing that happened. None for a run that showed nothing.
    RunFinding Summary() const;
    /// Seconds the car has been stuck so far (0 while it moves).
    float StuckFor() const;
    /// The furthest x the frame reached.
    float FurthestX() const { return _furthestX; }
    const std::vector<RunFinding>& History() const { return _history; }

    /// The one-line Chinese text for a finding; empty for None.
    static std::string Text(const RunFinding& finding);
    /// The kind's name in the JSON and CSV reports ("onSide", "stuck" …).
    static std::string_view KindName(RunFindingKind kind);
    static std::string_view CauseName(StuckCause cause);

private:
    /// One entry per condition: a stuck car's cause may become clear later, which updates its entry.
    /// Inline: most frames of a slow stretch only update the last entry.
    void Record(const RunFinding& finding) {
        if (!_history.empty() && _history.back().kind == finding.kind && _history.back().t == finding.t)
            _history.back() = finding;
        else
            _history.push_back(finding);
    }

    RunFinding _live;
    std::vector<RunFinding> _history;
    bool _started = false;
    // Tipping: when the angle first went beyond the threshold.
    std::optional<RunFinding> _tipStart;
    // High-centring: when the frame first rested without a gripping wheel.
    std::optional<RunFinding> _highStart;
    // Stuck: the anchor the car has not got 0.1 m past.
    RunFinding _anchor;
    float _lastTime = 0.0f;
    // Low power: when the slowing climb at full power began, and the speed a moment ago.
    std::optional<RunFinding> _climbStart;
    float _climbStartSpeed = 0.0f;
    float _furthestX = 0.0f;
    bool _dropped = false;
    // Causes seen while stuck, counted in frames.
    int _stuckFrames = 0;
    int _noWheelFrames = 0;
    int _againstFrames = 0;
    int _spinFrames = 0;
    int _dragFrames = 0;
};

} // namespace game
