// The screen's size, its safe area inside the insets, and the frame-rate and keep-awake settings.
#include "host/screen/screen.hpp"

#include <algorithm>

namespace host {

Rect Screen::SafeArea() const {
    const float w = static_cast<float>(std::max(0, _width - _insetLeft - _insetRight));
    const float h = static_cast<float>(std::max(0, _height - _insetTop - _insetBottom));
    return {static_cast<float>(_insetLeft), static_cast<float>(_insetBottom), w, h};
}

void Screen::SetInsets(int left, int top, int right, int bottom) {
    _insetLeft = std::max(0, left);
    _insetTop = std::max(0, top);
    _insetRight = std::max(0, right);
    _insetBottom = std::max(0, bottom);
}

} // namespace host
