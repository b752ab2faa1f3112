// Folding a frame's events into touches with phases, the mouse, the wheel and the keys.
#include "host/input/input.hpp"

#include <algorithm>

namespace host {

// Turns a frame's raw events into state that can be polled until the next fold. FoldFrame drops
// the touches that finished last frame, clears the one-frame flags, replays the held-over releases
// and then sends the new events through Apply. Apply updates the touches, mouse, wheel and keys,
// and queues a release that arrives in the same frame as its press. Held-over releases go first
// because they are older than the new events.
std::span<const Touch> Input::Touches() const {
    if (!_touchTracking)
        return {};
    return _touches;
}

Touch* Input::FindTouch(std::int64_t id) {
    // A finished touch stays listed until the next fold, so it is passed over here and a reused id
    // gets a fresh entry.
    for (Touch& t : _touches)
        if (t.id == id && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Cancelled)
            return &t;
    return nullptr;
}

void Input::FoldFrame(std::span<const InputEvent> events) {
    // Must run before the phases are reset, or a finished touch would become Stationary and stay
    // listed.
    std::erase_if(_touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled;
    });
    for (Touch& t : _touches)
        t.phase = TouchPhase::Stationary;
    _mousePressed = false;
    _mouseReleased = false;
    _scrollNotches = 0.0f;
    _focusLost = false;
    _keysDown.fill(false);
    _frameEvents.clear();

    const bool carriedAny = !_carried.empty();
    if (carriedAny) {
        std::vector<InputEvent> carried;
        // Empties _carried first, because Apply may queue this frame's own early releases in it.
        carried.swap(_carried);
        for (const InputEvent& e : carried)
            Apply(e);
    }
    for (const InputEvent& e : events)
        Apply(e);
    // A frame with events is followed by at least one more fold, which clears its one-frame flags.
    _atRest = !carriedAny && events.empty() && _touches.empty();
}

void Input::Apply(const InputEvent& e) {
    using K = InputEvent::Kind;
    switch (e.kind) {
    case K::FingerDown:
        if (FindTouch(e.fingerId) == nullptr)
            _touches.push_back({e.fingerId, e.position, TouchPhase::Began});
        break;
    case K::FingerMove:
        if (Touch* t = FindTouch(e.fingerId)) {
            t->position = e.position;
            // A finger that lands and moves in one frame stays Began, at its latest position.
            if (t->phase != TouchPhase::Began)
                t->phase = TouchPhase::Moved;
        }
        break;
    case K::FingerUp:
    case K::FingerCancel:
        if (Touch* t = FindTouch(e.fingerId)) {
            if (t->phase == TouchPhase::Began) {
                // Returning here also keeps the release out of _frameEvents until the frame where
                // it takes effect.
                _carried.push_back(e);
                return;
            }
            t->position = e.position;
            t->phase = e.kind == K::FingerUp ? TouchPhase::Ended : TouchPhase::Cancelled;
        }
        break;
    case K::MouseMove:
        _mousePosition = e.position;
        break;
    case K::MouseDown:
        _mousePosition = e.position;
        if (!_mouseHeld) {
            _mousePressed = true;
            _mouseHeld = true;
        }
        break;
    case K::MouseUp:
        if (_mousePressed) {
            _carried.push_back(e);
            return;
        }
        _mousePosition = e.position;
        if (_mouseHeld) {
            _mouseHeld = false;
            _mouseReleased = true;
        }
        break;
    case K::Wheel:
        _scrollNotches += e.wheelNotches;
        break;
    case K::KeyDown:
        // A repeated KeyDown for a key already held does not count as going down again.
        if (!_keysHeld[static_cast<std::size_t>(e.key)])
            _keysDown[static_cast<std::size_t>(e.key)] = true;
        _keysHeld[static_cast<std::size_t>(e.key)] = true;
        break;
    case K::KeyUp:
        _keysHeld[static_cast<std::size_t>(e.key)] = false;
        break;
    case K::FocusLost:
        _focusLost = true;
        // Keys let go while the game was away never report their release.
        _keysHeld.fill(false);
        break;
    }
    if (e.IsPointer())
        _frameEvents.push_back(e);
}

} // namespace host
