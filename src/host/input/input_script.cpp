// Taps and drags turned into the events of the frames they cover.
#include "host/input/input_script.hpp"

#include <algorithm>

namespace host {

// Expands gestures into single events stamped with a frame number and kept in one list, from which
// TakeFrame removes those of the frame asked for. A tap spans two frames, so its press and release
// are delivered in different ones.
void InputScript::Tap(long frame, Vec2 position, bool touch, std::int64_t finger) {
    using K = InputEvent::Kind;
    if (touch) {
        Add(frame, InputEvent::Finger(K::FingerDown, finger, position));
        Add(frame + 1, InputEvent::Finger(K::FingerUp, finger, position));
    } else {
        Add(frame, InputEvent::Mouse(K::MouseMove, position));
        Add(frame, InputEvent::Mouse(K::MouseDown, position));
        Add(frame + 1, InputEvent::Mouse(K::MouseUp, position));
    }
}

// Presses at the start frame, moves once in each following frame and releases one frame after the
// last move. With frame 10 and frames 4, the press is at 10, the moves at 11 to 14 and the release
// at 15.
void InputScript::Drag(long frame, Vec2 from, Vec2 to, int frames, bool touch, std::int64_t finger) {
    using K = InputEvent::Kind;
    // Zero or a negative count becomes one move, which also keeps the division below from dividing
    // by zero.
    frames = std::max(frames, 1);
    Add(frame,
        touch ? InputEvent::Finger(K::FingerDown, finger, from) : InputEvent::Mouse(K::MouseDown, from));
    for (int i = 1; i <= frames; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(frames);
        const Vec2 p = from + (to - from) * t;
        Add(frame + i,
            touch ? InputEvent::Finger(K::FingerMove, finger, p) : InputEvent::Mouse(K::MouseMove, p));
    }
    Add(frame + frames + 1,
        touch ? InputEvent::Finger(K::FingerUp, finger, to) : InputEvent::Mouse(K::MouseUp, to));
}

// Appends to out without clearing it; events stamped with other frames, even earlier ones, stay in
// the script.
void InputScript::TakeFrame(long frame, std::vector<InputEvent>& out) {
    // Stable partition keeps the script's order within a frame.
    auto mid = std::stable_partition(_events.begin(), _events.end(),
                                     [frame](const ScriptedEvent& e) { return e.frame != frame; });
    for (auto it = mid; it != _events.end(); ++it)
        out.push_back(it->event);
    _events.erase(mid, _events.end());
}

// Looks only at events not yet taken, and gives -1 when none are left.
long InputScript::LastFrame() const {
    long last = -1;
    for (const auto& e : _events)
        last = std::max(last, e.frame);
    return last;
}

} // namespace host
