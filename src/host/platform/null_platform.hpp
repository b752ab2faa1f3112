// A platform with no screen at all: frames of a fixed 1/60 s, no events, a device that discards what is
// drawn. The simulation tools and the scene tests step the game on it without opening SDL.
#pragma once

#include "host/platform/platform.hpp"

#include <memory>

namespace host {

/// A render device that draws nothing and cannot be read back; it still reports its output size,
/// so cameras and GUI layouts see the screen they would on a real device.
class DiscardingDevice final : public RenderDevice {
public:
    explicit DiscardingDevice(SizeInt size) : _size(size) {}
    SizeInt OutputSize() const override { return _size; }
    void Clear(Color) override {}
    void DrawGeometry(const Texture2D*, std::span<const Vertex2D>, std::span<const int>) override {}
    void SetClip(std::optional<RectInt>) override {}
    bool ReadPixels(Image&) override { return false; }
    void Present() override {}

private:
    SizeInt _size;
};

class NullPlatform final : public Platform {
public:
    explicit NullPlatform(SizeInt size = {1280, 720}) : _device(size) {}
    /// The same answers as the separate calls, in one call a frame: here they are calls of this class.
    PlatformFrame BeginFrame(std::vector<InputEvent>& events, bool keepAwake) override {
        return ReadFrame(*this, events, keepAwake);
    }
    bool PollEvents(std::vector<InputEvent>&) override { return true; }
    RenderDevice& Device() override { return _device; }
    SizeInt DrawableSize() const override { return _device.OutputSize(); }
    float FrameSeconds() override { return 1.0f / 60.0f; }
    void PaceFrame(int) override {}
    void SetKeepAwake(bool) override {}
    bool IsHeadless() const override { return true; }
    /// 0 (a mouse) unless set: a test can stand the platform in for a touch screen.
    float TouchTargetPixels() const override { return _touchTarget; }
    void SetTouchTargetPixels(float pixels) { _touchTarget = pixels; }
    /// None unless set: a test can stand the platform in for one that reaches the desktop's clipboard.
    Clipboard* SystemClipboard() override { return _clipboard; }
    void SetSystemClipboard(Clipboard* clipboard) { _clipboard = clipboard; }

private:
    DiscardingDevice _device;
    float _touchTarget = 0.0f;
    Clipboard* _clipboard = nullptr;
};

} // namespace host
