// Shared by the GUI tests and benchmark: a device that records draws, a component that runs a
// lambda in every GUI pass, and a scene wired to a GUI.
#pragma once

#include "host/gui/gui.hpp"
#include "host/gui/gui_test_driver.hpp"
#include "host/input/input.hpp"
#include "host/scene/scene.hpp"
#include "host/screen/screen.hpp"

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace host::testing {

struct RecordedDraw {
    const Texture2D* texture = nullptr;
    std::string textureName;
    Rect bounds; // of the vertices, device pixels
    std::optional<RectInt> clip;
    std::vector<Vertex2D> vertices;
};

/// Keeps every draw of the frame; draws nothing.
class RecordingDevice final : public RenderDevice {
public:
    explicit RecordingDevice(SizeInt size = {1280, 720}) : _size(size) {}
    bool keep = true; // off for benchmarks: count only

    SizeInt OutputSize() const override { return _size; }
    void Clear(Color) override { draws.clear(); }
    void DrawGeometry(const Texture2D* texture, std::span<const Vertex2D> v, std::span<const int>) override {
        ++drawCount;
        if (!keep || v.empty())
            return;
        float x0 = v[0].position.x, y0 = v[0].position.y, x1 = x0, y1 = y0;
        for (const Vertex2D& p : v) {
            x0 = std::min(x0, p.position.x), y0 = std::min(y0, p.position.y);
            x1 = std::max(x1, p.position.x), y1 = std::max(y1, p.position.y);
        }
        draws.push_back({texture,
                         texture ? texture->Name() : std::string(),
                         {x0, y0, x1 - x0, y1 - y0},
                         _clip,
                         {v.begin(), v.end()}});
    }
    void SetClip(std::optional<RectInt> clip) override { _clip = clip; }
    bool ReadPixels(Image&) override { return false; }
    void Present() override {}

    /// The draws of text, in order.
    std::vector<RecordedDraw> TextDraws() const {
        std::vector<RecordedDraw> out;
        for (const auto& d : draws)
            if (d.textureName == "GuiText")
                out.push_back(d);
        return out;
    }

    std::vector<RecordedDraw> draws;
    std::size_t drawCount = 0;

private:
    SizeInt _size;
    std::optional<RectInt> _clip;
};

class GuiProbe : public Component {
public:
    std::function<void(Gui&)> onGui;

protected:
    void OnGui() override {
        if (onGui)
            onGui(*Host().gui);
    }
};

/// A scene with one probe component, its GUI, input and screen; `device` is whatever draws.
struct GuiRig {
    explicit GuiRig(RenderDevice& device) : gui(device, input, screen) {
        const SizeInt size = device.OutputSize();
        screen.SetSize(size.width, size.height);
        HostServices services;
        services.input = &input;
        services.screen = &screen;
        services.gui = &gui;
        scene = std::make_unique<Scene>("GuiTest", services);
        probe = &scene->CreateObject("Probe").AddComponent<GuiProbe>();
        driver = std::make_unique<GuiTestDriver>(input, screen, gui, *scene);
    }

    Input input;
    Screen screen;
    Gui gui;
    std::unique_ptr<Scene> scene;
    GuiProbe* probe = nullptr;
    std::unique_ptr<GuiTestDriver> driver;
};

inline std::shared_ptr<Texture2D> FlatTexture(Color c, std::string name) {
    auto t = std::make_shared<Texture2D>(1, 1, std::move(name));
    t->SetPixel(0, 0, c);
    t->Apply();
    return t;
}

} // namespace host::testing
