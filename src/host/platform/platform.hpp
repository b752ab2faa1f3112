// A backend for the runtime's loop: where events come from, where frames go, how frames are paced.
#pragma once

#include "host/clipboard/clipboard.hpp"
#include "host/input/input_event.hpp"
#include "host/math/rect.hpp"
#include "host/render/render_device.hpp"

#include <vector>

namespace host {

/// What a frame learns from its platform when it begins.
struct PlatformFrame {
    bool open = true; // PollEvents
    SizeInt drawableSize;
    float touchTargetPixels = 0.0f;
    float frameSeconds = 0.0f;
};

class Platform {
public:
    virtual ~Platform() = default;

    /// A frame's start in one call: polls the events into `events`, reads the drawable size, passes on
    /// the keep-awake wish, reads the touch target and the frame's length, in that order. A backend
    /// whose calls are cheap overrides it to spare the frame loop one call each.
    virtual PlatformFrame BeginFrame(std::vector<InputEvent>& events, bool keepAwake) {
        return ReadFrame(*this, events, keepAwake);
    }

    /// Appends the events that arrived since the last call; false once the player closed the game.
    virtual bool PollEvents(std::vector<InputEvent>& out) = 0;
    virtual RenderDevice& Device() = 0;
    /// The drawable size in real pixels (high-DPI aware).
    virtual SizeInt DrawableSize() const = 0;
    /// Seconds since the previous frame: measured on a window, a fixed 1/60 s headless.
    virtual float FrameSeconds() = 0;
    /// Waits out the rest of the frame when vsync does not pace it; headless returns at once.
    virtual void PaceFrame(int targetFrameRate) = 0;
    virtual void SetKeepAwake(bool on) = 0;
    virtual bool IsHeadless() const = 0;
    /// The smallest button a fingertip can hit reliably (44 device-independent pixels), in drawable
    /// pixels, on a device with a touch screen; 0 where the pointer is a mouse.
    virtual float TouchTargetPixels() const { return 0.0f; }
    /// The system's clipboard, when this backend reaches one; the runtime keeps one in memory otherwise,
    /// so a headless or scripted run never touches the player's clipboard.
    virtual Clipboard* SystemClipboard() { return nullptr; }

protected:
    /// The frame start's calls, made on `platform` as its own type: a final backend passes itself, and
    /// its calls need no virtual dispatch.
    template <class Backend>
    static PlatformFrame ReadFrame(Backend& platform, std::vector<InputEvent>& events, bool keepAwake) {
        PlatformFrame frame;
        frame.open = platform.PollEvents(events);
        frame.drawableSize = platform.DrawableSize();
        platform.SetKeepAwake(keepAwake);
        frame.touchTargetPixels = platform.TouchTargetPixels();
        frame.frameSeconds = platform.FrameSeconds();
        return frame;
    }
};

} // namespace host
