#include "host/gui/gui_test_driver.hpp"

#include "host/scene/scene.hpp"
#include "host/screen/screen.hpp"

namespace host {

void GuiTestDriver::RunFrame(std::span<const InputEvent> events) {
    _input.BeginFrame(events);
    if (_device != nullptr)
        _device->Clear(_clear);
    _gui.RunPasses(_scene);
}

Vec2 GuiTestDriver::ToScreen(Vec2 guiPoint) const {
    return {guiPoint.x, static_cast<float>(_screen.Height()) - guiPoint.y};
}

const GuiDrawRecord* GuiTestDriver::Find(std::string_view text) const {
    const auto records = _gui.LastPaintRecords();
    const GuiDrawRecord* found = nullptr;
    for (auto it = records.rbegin(); it != records.rend(); ++it) {
        if (it->text != text || it->kind == GuiElementKind::Texture)
            continue;
        if (it->kind == GuiElementKind::Button)
            return &*it;
        if (found == nullptr)
            found = &*it;
    }
    return found;
}

void GuiTestDriver::PressAt(Vec2 guiPoint, bool touch) {
    using K = InputEvent::Kind;
    const Vec2 p = ToScreen(guiPoint);
    if (touch) {
        const std::int64_t finger = _nextFinger++;
        const InputEvent down[] = {InputEvent::Finger(K::FingerDown, finger, p)};
        RunFrame(down);
        const InputEvent up[] = {InputEvent::Finger(K::FingerUp, finger, p)};
        RunFrame(up);
    } else {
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
    const Rect r = record->rect;
    PressAt({r.x + r.width * 0.5f, r.y + r.height * 0.5f}, touch);
    return true;
}

} // namespace host
