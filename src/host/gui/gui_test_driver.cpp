// Pressing controls by their text, frame by frame, without a display.
#include "host/gui/gui_test_driver.hpp"

#include "host/gui/gui_record_lookup.hpp"
#include "host/scene/scene.hpp"
#include "host/screen/screen.hpp"

namespace host {

// Input takes the events before the GUI passes run, so controls see this frame's pointer state.
// With no events it still runs a full frame.
void GuiTestDriver::RunFrame(std::span<const InputEvent> events) {
    _input.BeginFrame(events);
    if (_device != nullptr)
        _device->Clear(_clear);
    _gui.RunPasses(_scene);
}

Vec2 GuiTestDriver::ToScreen(Vec2 guiPoint) const {
    // Only y flips: with a screen 600 high, GUI y 100 becomes 500.
    return {guiPoint.x, static_cast<float>(_screen.Height()) - guiPoint.y};
}

const GuiDrawRecord* GuiTestDriver::Find(std::string_view text) const {
    return FindShownText(_gui.LastPaintRecords(), text);
}

void GuiTestDriver::PressAt(Vec2 guiPoint, bool touch) {
    using K = InputEvent::Kind;
    const Vec2 p = ToScreen(guiPoint);
    if (touch) {
        // A fresh id per press keeps each touch distinct from earlier ones.
        const std::int64_t finger = _nextFinger++;
        const InputEvent down[] = {InputEvent::Finger(K::FingerDown, finger, p)};
        RunFrame(down);
        const InputEvent up[] = {InputEvent::Finger(K::FingerUp, finger, p)};
        RunFrame(up);
    } else {
        // The move comes first so the pointer is already over the control when the button goes
        // down.
        const InputEvent down[] = {InputEvent::Mouse(K::MouseMove, p), InputEvent::Mouse(K::MouseDown, p)};
        RunFrame(down);
        const InputEvent up[] = {InputEvent::Mouse(K::MouseUp, p)};
        RunFrame(up);
    }
}

bool GuiTestDriver::Press(std::string_view text, bool touch) {
    const GuiDrawRecord* record = Find(text);
    if (record == nullptr)
        return false;
    // Copied out because PressAt runs two frames, each painting anew, while the record belongs to
    // the earlier paint pass.
    const Rect r = record->rect;
    PressAt({r.x + r.width * 0.5f, r.y + r.height * 0.5f}, touch);
    return true;
}

} // namespace host
