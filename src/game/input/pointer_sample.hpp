// One frame's reading of the primary pointer: where it is on the screen and what it did.
#pragma once

#include "game/domain/vec2.hpp"
#include "game/input/pointer_phase.hpp"

namespace game {

/// An immutable value; the default is the "cleared" sample, (0, 0) with phase Down, handed out when there
/// is no pointer.
class PointerSample {
public:
    constexpr PointerSample() = default;
    /// `screenPosition` in pixels, origin at the bottom left of the screen, y up; `touch` when a finger
    /// drives it rather than the mouse.
    constexpr PointerSample(Vec2 screenPosition, PointerPhase phase, bool touch = false)
        : _screenPosition(screenPosition), _phase(phase), _touch(touch) {}

    constexpr Vec2 ScreenPosition() const { return _screenPosition; }
    constexpr PointerPhase Phase() const { return _phase; }
    /// A finger hides what lies under it; a mouse pointer does not.
    constexpr bool IsTouch() const { return _touch; }

    constexpr bool operator==(const PointerSample&) const = default;

private:
    Vec2 _screenPosition;
    PointerPhase _phase = PointerPhase::Down;
    bool _touch = false;
};

} // namespace game
