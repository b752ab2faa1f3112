// The run's watcher: which conditions hold at each frame, since when, and the line the player reads.
#include "game/build/advice/run_diagnosis.hpp"

#include "game/build/editor/test_run_judge.hpp"
#include "game/domain/text_format.hpp"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// The frame resting on the course without a gripping wheel counts only while the car hardly moves.
constexpr float HighCentreSpeed = 0.5f;
// A climb: nose up at least this much, on at least one wheel, at (nearly) full power.
constexpr float ClimbAngle = 4.0f;
constexpr float FullPower = 0.95f;
// The drive gives at least 0.8 of its power once the car is down to a crawl: on a climb that is as
// much as it will give.
constexpr float ClimbPower = 0.75f;
constexpr float ClimbSpeed = 2.0f;
constexpr float LowPowerSlowing = 0.05f;
// Tyre speed over frame speed: a wheel turning this much faster than the car moves is spinning.
constexpr float SpinMargin = 0.5f;
// A front wheel pushed at full power that turns slower than this is held by a face in front of it.
constexpr float BlockedTyreSpeed = 0.3f;

RunFinding At(RunFindingKind kind, const RunObservation& frame, float angle) {
    return RunFinding{kind, StuckCause::Unknown, frame.position.x, frame.time, angle};
}

} // namespace

void RunDiagnosis::Observe(const RunObservation& frame) {
    const float angle = TestRunJudge::NormalizedAngle(frame.rotation);
    _furthestX = _started ? std::max(_furthestX, frame.position.x) : frame.position.x;
    if (!_started) {
        _anchor = At(RunFindingKind::Stuck, frame, angle);
        _started = true;
    }
    _lastTime = frame.time;
    if (_dropped)
        return;

    // A drop ends the story: nothing after it says more.
    if (frame.position.y < FallY) {
        _dropped = true;
        _live = At(RunFindingKind::FellOff, frame, angle);
        Record(_live);
        return;
    }
    std::optional<RunFinding> wheelDown;
    if (frame.wheels > 0 && frame.lowestWheel.y < WheelDropY) {
        wheelDown = RunFinding{RunFindingKind::WheelInPit, StuckCause::Unknown, frame.lowestWheel.x,
                               frame.time, angle};
        // Once per drop: a wheel that stays down is still the same drop.
        if (_history.empty() || _history.back().kind != RunFindingKind::WheelInPit)
            Record(*wheelDown);
        else
            wheelDown = _history.back();
    }

    std::optional<RunFinding> tipped;
    if (std::fabs(angle) > TipAngle) {
        if (!_tipStart)
            _tipStart = At(RunFindingKind::OnSide, frame, angle);
        if (frame.time - _tipStart->t > TipSeconds) {
            RunFinding finding = *_tipStart;
            finding.kind = std::fabs(angle) > RoofAngle ? RunFindingKind::UpsideDown : RunFindingKind::OnSide;
            finding.angle = angle;
            tipped = finding;
        }
    } else {
        _tipStart.reset();
    }

    std::optional<RunFinding> highCentred;
    // No grip: no wheel on the ground, or the ones on it spin in place.
    const float frameSpeed = std::fabs(frame.velocity.x);
    const bool spinning = frame.groundedWheels > 0 && frame.groundedTyreSpeed > frameSpeed + SpinMargin;
    // High-centred: the frame sits on the course with a wheel hanging or none gripping, and the car
    // hardly moves.
    const bool hanging = frame.groundedWheels < frame.wheels;
    const bool resting = frame.frameOnGround && (hanging || spinning) && frameSpeed < HighCentreSpeed;
    if (resting) {
        if (!_highStart)
            _highStart = At(RunFindingKind::HighCentred, frame, angle);
        if (frame.time - _highStart->t >= HighCentreSeconds)
            highCentred = _highStart;
    } else {
        _highStart.reset();
    }

    std::optional<RunFinding> stuck;
    if (frame.position.x > _anchor.x + StuckDistance) {
        _anchor = At(RunFindingKind::Stuck, frame, angle);
        _stuckFrames = _noWheelFrames = _againstFrames = _spinFrames = _dragFrames = 0;
    } else {
        ++_stuckFrames;
        if (frame.groundedWheels == 0)
            ++_noWheelFrames;
        else if (spinning)
            ++_spinFrames;
        else if (frame.frameOnGround)
            ++_dragFrames;
        else if (frame.frontWheelGrounded && frame.power >= FullPower &&
                 frame.groundedTyreSpeed < BlockedTyreSpeed)
            ++_againstFrames;
        if (frame.time - _anchor.t >= StuckSeconds) {
            RunFinding finding = _anchor;
            // The cause that held for most of the wait, if any held for at least half of it.
            const int most = std::max({_noWheelFrames, _againstFrames, _spinFrames, _dragFrames});
            if (most > 0 && most * 2 >= _stuckFrames)
                finding.cause = most == _noWheelFrames ? StuckCause::NoWheelOnGround
                                : most == _spinFrames  ? StuckCause::WheelsSpinning
                                : most == _dragFrames  ? StuckCause::FrameDragging
                                                       : StuckCause::AgainstStep;
            stuck = finding;
        }
    }

    std::optional<RunFinding> lowPower;
    // On gripping wheels, the frame clear of the course, still moving forward.
    const bool climbing = frame.groundedWheels >= 1 && !spinning && !frame.frameOnGround &&
                          angle > ClimbAngle && angle < TipAngle && frame.power >= ClimbPower &&
                          frame.velocity.x < ClimbSpeed;
    if (climbing) {
        if (!_climbStart) {
            _climbStart = At(RunFindingKind::LowPower, frame, angle);
            _climbStartSpeed = frame.velocity.x;
        }
        if (frame.time - _climbStart->t >= LowPowerSeconds &&
            frame.velocity.x < _climbStartSpeed - LowPowerSlowing)
            lowPower = _climbStart;
    } else {
        _climbStart.reset();
    }

    // The most telling condition that holds now: a wheel down, the car on its side, the frame aground,
    // then the plain symptoms.
    const std::optional<RunFinding>* order[] = {&wheelDown, &tipped, &highCentred, &stuck, &lowPower};
    _live = RunFinding{};
    for (const std::optional<RunFinding>* candidate : order)
        if (candidate->has_value()) {
            _live = **candidate;
            break;
        }
    if (_live.kind != RunFindingKind::None && _live.kind != RunFindingKind::WheelInPit)
        Record(_live);
}

RunFinding RunDiagnosis::Summary() const {
    if (_dropped)
        return _history.back();
    const RunFinding last = _live.kind != RunFindingKind::None ? _live
                            : _history.empty()                 ? RunFinding{}
                                                               : _history.back();
    // A car that slowed on a climb until it stood (and rolled back) is stuck for want of power.
    if (last.kind == RunFindingKind::Stuck && _history.size() >= 2) {
        const RunFinding& before = _history[_history.size() - 2];
        if (before.kind == RunFindingKind::LowPower && before.t <= last.t + LowPowerSeconds)
            return before;
    }
    return last;
}

float RunDiagnosis::StuckFor() const {
    return _started ? _lastTime - _anchor.t : 0.0f;
}

std::string RunDiagnosis::Text(const RunFinding& f) {
    const float degrees = std::fabs(f.angle);
    switch (f.kind) {
    case RunFindingKind::None:
        return {};
    case RunFindingKind::OnSide:
        return f.angle > 0.0f
                   ? Format("车辆向后侧倒（{0:F0}°）：重心偏高或偏后，尝试降低车架或把发动机前移", {degrees})
                   : Format("车辆向前侧倒（{0:F0}°）：重心偏高或偏前，尝试降低车架或把发动机后移", {degrees});
    case RunFindingKind::UpsideDown:
        return f.angle > 0.0f
                   ? Format("车辆向后翻覆（{0:F0}°）：车头抬起过猛，尝试拉长轮距或把发动机前移", {degrees})
                   : Format("车辆向前翻覆（{0:F0}°）：车头扎地，尝试拉长轮距或把发动机后移", {degrees});
    case RunFindingKind::HighCentred:
        return Format("底盘搁浅：x = {0:F1} m 处车架架在路面上，车轮悬空或打滑，尝试提高车架或使用大轮",
                      {f.x});
    case RunFindingKind::Stuck: {
        const std::string head = Format("车辆卡住：自 x = {0:F1} m（第 {1:F1} 秒）起 3 秒未前进", {f.x, f.t});
        switch (f.cause) {
        case StuckCause::NoWheelOnGround:
            return head + "，车轮全部离地，尝试提高车架或使用大轮";
        case StuckCause::AgainstStep:
            return head + "，前轮顶住台阶立面，尝试使用大轮";
        case StuckCause::WheelsSpinning:
            return head + "，车轮原地打滑，尝试让更多车轮着地";
        case StuckCause::FrameDragging:
            return head + "，车架压在路面上拖不动，尝试提高车架";
        case StuckCause::Unknown:
            break;
        }
        return head;
    }
    case RunFindingKind::LowPower:
        // The drive's torque is fixed: a small wheel turns it into more push than a large one.
        return Format("动力不足：x = {0:F1} m 处满功率爬坡仍在减速，尝试减轻结构；同样扭矩下小轮推力更大",
                      {f.x});
    case RunFindingKind::WheelInPit:
        // A two-wheel car's front wheel crosses a gap with nothing under it, however long the wheelbase:
        // a wheel between the two carries the frame over.
        return Format("车轮掉入坑中：x = {0:F1} m 处车轮悬空落下，尝试在两轮之间再加一个车轮", {f.x});
    case RunFindingKind::FellOff:
        return Format("车辆在 x = {0:F1} m 处掉出道路", {f.x});
    }
    return {};
}

std::string_view RunDiagnosis::KindName(RunFindingKind kind) {
    switch (kind) {
    case RunFindingKind::None:
        return "none";
    case RunFindingKind::OnSide:
        return "onSide";
    case RunFindingKind::UpsideDown:
        return "upsideDown";
    case RunFindingKind::HighCentred:
        return "highCentred";
    case RunFindingKind::Stuck:
        return "stuck";
    case RunFindingKind::LowPower:
        return "lowPower";
    case RunFindingKind::WheelInPit:
        return "wheelInPit";
    case RunFindingKind::FellOff:
        return "fellOff";
    }
    return "none";
}

std::string_view RunDiagnosis::CauseName(StuckCause cause) {
    switch (cause) {
    case StuckCause::Unknown:
        return "unknown";
    case StuckCause::NoWheelOnGround:
        return "noWheelOnGround";
    case StuckCause::AgainstStep:
        return "againstStep";
    case StuckCause::WheelsSpinning:
        return "wheelsSpinning";
    case StuckCause::FrameDragging:
        return "frameDragging";
    }
    return "unknown";
}

} // namespace game
