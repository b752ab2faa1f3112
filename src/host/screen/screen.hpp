// Screen metrics: size in pixels, the safe area, the target frame rate and the keep-awake setting.
#pragma once

#include "host/math/rect.hpp"

namespace host {

class Screen {
public:
    int Width() const { return _width; }
    int Height() const { return _height; }
    /// The area clear of notches and rounded corners, in pixels with y measured up from the bottom.
    /// SDL2 reports none, so on a desktop it is the whole window less the --safe-area insets.
    Rect SafeArea() const;
    void SetInsets(int left, int top, int right, int bottom);

    int TargetFrameRate() const { return _targetFrameRate; }
    void SetTargetFrameRate(int fps) { _targetFrameRate = fps; }
    bool KeepAwake() const { return _keepAwake; }
    void SetKeepAwake(bool on) { _keepAwake = on; }

    /// Set by the platform whenever the drawable size changes (high-DPI pixels, not window points).
    void SetSize(int width, int height) {
        _width = width;
        _height = height;
    }

private:
    int _width = 1280;
    int _height = 720;
    int _insetLeft = 0, _insetTop = 0, _insetRight = 0, _insetBottom = 0;
    int _targetFrameRate = 60;
    bool _keepAwake = true;
};

} // namespace host
