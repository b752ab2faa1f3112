// The primary pointer, the pinch and the wheel, read straight from the host's input every call.
#include "game/input/gesture_router.hpp"

#include "host/input/input.hpp"

namespace game {

namespace {

PointerPhase PhaseOf(host::TouchPhase phase) {
    switch (phase) {
    case host::TouchPhase::Began:
        return PointerPhase::Down;
    case host::TouchPhase::Ended:
    case host::TouchPhase::Cancelled:
        // A cancelled finger ends the gesture just like a lifted one, so tools never stay mid-stroke.
        return PointerPhase::Up;
    case host::TouchPhase::Moved:
    case host::TouchPhase::Stationary:
        break;
    }
    return PointerPhase::Move;
}

} // namespace

bool GestureRouter::TryGetPrimary(PointerSample& sample) const {
    sample = PointerSample();
    const host::Input* input = Host().input;
    const auto touches = input->Touches();
    if (touches.size() == 1) {
        sample = PointerSample(touches[0].position, PhaseOf(touches[0].phase), true);
        return true;
    }

    // No touch, or a pinch: the mouse may still be driving the pointer.
    if (!input->HasMouse())
        return false;
    PointerPhase phase;
    if (input->MousePressedThisFrame())
        phase = PointerPhase::Down;
    else if (input->MouseHeld())
        phase = PointerPhase::Move;
    else if (input->MouseReleasedThisFrame())
        phase = PointerPhase::Up;
    else
        return false;
    sample = PointerSample(input->MousePosition(), phase);
    return true;
}

bool GestureRouter::TryGetPinch(Vec2& midpoint, float& distanceDelta) {
    const host::Input* input = Host().input;
    if (input->Touches().size() == 2) {
        const Vec2 p0 = input->Touches()[0].position;
        const Vec2 p1 = input->Touches()[1].position;
        midpoint = Vec2((p0.x + p1.x) * 0.5f, (p0.y + p1.y) * 0.5f);
        const float distance = Distance(p0, p1);
        distanceDelta = _lastPinchDistance > 0.0f ? distance - _lastPinchDistance : 0.0f;
        _lastPinchDistance = distance;
        return true;
    }
    _lastPinchDistance = 0.0f;
    midpoint = Vec2();
    distanceDelta = 0.0f;
    return false;
}

float GestureRouter::MouseScroll() const {
    const host::Input* input = Host().input;
    if (!input->HasMouse())
        return 0.0f;
    // The platform counts 120 units per notch.
    return input->MouseScrollY() / 120.0f;
}

void GestureRouter::OnEnable() {
    Host().input->SetTouchTracking(true);
}

void GestureRouter::OnDisable() {
    Host().input->SetTouchTracking(false);
}

} // namespace game
