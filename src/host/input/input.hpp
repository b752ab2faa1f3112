// Per-frame input state built from the frame's events: touches, the mouse and the keyboard.
#pragma once

#include "host/input/input_event.hpp"
#include "host/math/vec2.hpp"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace host {

enum class TouchPhase : std::uint8_t { Began, Moved, Stationary, Ended, Cancelled };

struct Touch {
    std::int64_t id = 0;
    Vec2 position; // pixels, origin bottom left
    TouchPhase phase = TouchPhase::Began;
};

/// A press and its release landing in the same frame would leave a reader no frame in which the
/// pointer is down; such a release (of a finger or the mouse button) is held over to the next frame.
class Input {
public:
    /// Applies one frame's events in order; touches that ended last frame are dropped first.
    void BeginFrame(std::span<const InputEvent> events) {
        // Most frames of a game no one touches: nothing to apply and nothing left from the frame before.
        if (!events.empty() || !_atRest)
            FoldFrame(events);
    }

    /// The active touches in the order they went down; empty while touch tracking is off.
    std::span<const Touch> Touches() const;
    void SetTouchTracking(bool on) { _touchTracking = on; }
    bool TouchTracking() const { return _touchTracking; }

    bool HasMouse() const { return _hasMouse; }
    bool HasKeyboard() const { return _hasKeyboard; }
    void SetDevices(bool mouse, bool keyboard) {
        _hasMouse = mouse;
        _hasKeyboard = keyboard;
    }

    bool MousePressedThisFrame() const { return _mousePressed; }
    bool MouseHeld() const { return _mouseHeld; }
    bool MouseReleasedThisFrame() const { return _mouseReleased; }
    Vec2 MousePosition() const { return _mousePosition; }
    /// This frame's vertical wheel movement in the platform's units, 120 per notch.
    float MouseScrollY() const { return _scrollNotches * 120.0f; }

    bool KeyWentDown(Key key) const { return _keysDown[static_cast<std::size_t>(key)]; }
    bool KeyHeld(Key key) const { return _keysHeld[static_cast<std::size_t>(key)]; }

    /// Whether the game went to the background this frame (focus lost, minimised, page hidden): a
    /// running game pauses and waits for the player to come back.
    bool FocusLostThisFrame() const { return _focusLost; }

    /// This frame's pointer events in order, for the GUI's per-event passes.
    std::span<const InputEvent> FrameEvents() const { return _frameEvents; }

private:
    void FoldFrame(std::span<const InputEvent> events);
    void Apply(const InputEvent& e);
    Touch* FindTouch(std::int64_t id);

    std::vector<Touch> _touches;
    std::vector<InputEvent> _carried; // releases held over from the previous frame
    std::vector<InputEvent> _frameEvents;
    bool _touchTracking = false;
    bool _hasMouse = true;
    bool _hasKeyboard = true;
    bool _mousePressed = false;
    bool _mouseHeld = false;
    bool _mouseReleased = false;
    Vec2 _mousePosition;
    float _scrollNotches = 0.0f;
    bool _focusLost = false;
    std::array<bool, static_cast<std::size_t>(Key::Count)> _keysDown{};
    std::array<bool, static_cast<std::size_t>(Key::Count)> _keysHeld{};
    // No touch, nothing held over and no event applied since the per-frame state was last cleared:
    // a frame without events would change nothing.
    bool _atRest = true;
};

} // namespace host
