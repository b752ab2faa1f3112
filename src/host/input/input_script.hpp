// Scripted input for headless runs: events delivered at given frame numbers, as a person would give them.
#pragma once

#include "host/input/input_event.hpp"

#include <cstdint>
#include <vector>

namespace host {

struct ScriptedEvent {
    long frame = 0; // the frame (counted from 0) whose input it joins
    InputEvent event;
};

class InputScript {
public:
    void Add(long frame, InputEvent event) { _events.push_back({frame, event}); }
    /// A tap or click: down at one frame, up at the next, at one point; a touch uses the given finger.
    void Tap(long frame, Vec2 position, bool touch, std::int64_t finger = 1);
    /// A drag from a to b over the given number of frames (at least 1), then release.
    void Drag(long frame, Vec2 from, Vec2 to, int frames, bool touch, std::int64_t finger = 1);
    /// Moves the events of this frame into out (keeping their order).
    void TakeFrame(long frame, std::vector<InputEvent>& out);
    bool Empty() const { return _events.empty(); }
    long LastFrame() const;

private:
    std::vector<ScriptedEvent> _events;
};

} // namespace host
