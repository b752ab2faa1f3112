// Raw input events, the common currency of the SDL event pump and the headless input script.
#pragma once

#include "host/math/vec2.hpp"

#include <cstdint>

namespace host {

enum class Key : std::uint8_t {
    Unknown,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Digit0,
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
    Escape,
    Return,
    Space,
    Backspace,
    Tab,
    Left,
    Right,
    Up,
    Down,
    Delete,
    Count
};

/// One event; positions are screen pixels with the origin at the bottom left, y up.
struct InputEvent {
    enum class Kind : std::uint8_t {
        FingerDown,
        FingerMove,
        FingerUp,
        FingerCancel,
        MouseMove,
        MouseDown, // left button
        MouseUp,
        Wheel, // wheelNotches: positive when rolled away from the user
        KeyDown,
        KeyUp,
        FocusLost, // the window lost the keyboard focus or was minimised; the page was hidden
    };

    Kind kind = Kind::MouseMove;
    std::int64_t fingerId = 0;
    Vec2 position;
    float wheelNotches = 0.0f;
    Key key = Key::Unknown;

    static InputEvent Finger(Kind k, std::int64_t id, Vec2 p) { return {k, id, p, 0.0f, Key::Unknown}; }
    static InputEvent Mouse(Kind k, Vec2 p) { return {k, 0, p, 0.0f, Key::Unknown}; }
    static InputEvent WheelBy(float notches) { return {Kind::Wheel, 0, {}, notches, Key::Unknown}; }
    static InputEvent KeyEvent(Kind k, Key key) { return {k, 0, {}, 0.0f, key}; }
    static InputEvent FocusLoss() { return {Kind::FocusLost, 0, {}, 0.0f, Key::Unknown}; }
    bool IsPointer() const { return kind <= Kind::MouseUp; }
};

} // namespace host
