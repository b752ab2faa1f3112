// Turns raw touches, the mouse and its wheel into what the build editor polls once per frame: one primary
// pointer, a two-finger pinch and the wheel. It interprets nothing; tools and GUI bands are the editor's.
#pragma once

#include "game/domain/vec2.hpp"
#include "game/input/pointer_sample.hpp"
#include "host/scene/component.hpp"

namespace game {

/// All positions are screen pixels, origin at the bottom left, y up. Keeps the host's touch tracking on
/// while it is enabled. The three reads are independent and may come in any order.
class GestureRouter : public host::Component {
public:
    /// True when a primary pointer went down, is held or came up in this frame. Exactly one touch wins over
    /// the mouse; with none, or with two and more, the mouse's left button is read instead. False leaves
    /// the cleared sample.
    bool TryGetPrimary(PointerSample& sample) const;

    /// True while exactly two touches are active: their midpoint and how far the finger distance grew
    /// since the previous frame of this pinch (0 in its first frame). Any other frame ends the pinch.
    bool TryGetPinch(Vec2& midpoint, float& distanceDelta);

    /// This frame's wheel movement in notches, positive when rolled away from the user; 0 without a mouse.
    float MouseScroll() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float _lastPinchDistance = 0.0f; ///< pixels; 0 when no pinch is in progress
};

} // namespace game
