// Keeps the bottom of a whole frame (the world and the GUI's leading draws, while they stay the same)
// as one picture on a device with layers, so a still screen is one copy plus what changed on top.
#pragma once

#include "host/render/render_device.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace host {

/// The GUI draws through this device. Outside a recording every call goes straight to the output. Between
/// BeginRecording and Finish the draws are held; Finish then draws the frame. When the world's picture
/// and the leading held draws are the same as in the frame before (same textures and versions, vertices,
/// indices and clip), and were so the frame before that too, the output gets the kept picture of them in
/// one copy and only the rest is drawn; otherwise the world and every draw are drawn as usual and, where
/// the leading run covers enough of the screen to pay for it, the picture is kept for the next frame.
/// Either way the frame shows what drawing everything shows.
class FrameLayer final : public RenderDevice {
public:
    struct Stats {
        std::size_t draws = 0;     // draws held this frame
        std::size_t fromLayer = 0; // of them, shown by the kept picture
        bool kept = false;         // the picture was kept anew this frame
        bool worldDrawn = false;   // the world was drawn (not shown from the kept picture)
    };

    explicit FrameLayer(RenderDevice& output) : _output(output) {}
    ~FrameLayer() override;
    FrameLayer(const FrameLayer&) = delete;
    FrameLayer& operator=(const FrameLayer&) = delete;

    /// Holds the draws that follow until Finish.
    void BeginRecording();
    /// Draws the frame: `drawWorld` draws the world's picture under the held draws unless the kept
    /// picture already shows it; `worldSame` says whether that picture is the one of the frame before.
    void Finish(bool worldSame, const std::function<void()>& drawWorld);
    const Stats& LastStats() const { return _stats; }

    SizeInt OutputSize() const override { return _output.OutputSize(); }
    void Clear(Color color) override;
    void DrawGeometry(const Texture2D* texture, std::span<const Vertex2D> vertices,
                      std::span<const int> indices) override;
    void SetClip(std::optional<RectInt> clip) override;
    bool ReadPixels(Image& out) override { return _output.ReadPixels(out); }
    void Present() override { _output.Present(); }

private:
    struct Draw {
        const Texture2D* texture = nullptr;
        std::weak_ptr<const void> lifetime;
        std::uint64_t textureId = 0; // 0: flat colour
        std::uint64_t textureVersion = 0;
        std::uint32_t firstVertex = 0;
        std::uint32_t vertexCount = 0;
        std::uint32_t firstIndex = 0;
        std::uint32_t indexCount = 0;
        std::optional<RectInt> clip;
        std::optional<Color> clear; // a Clear, not a draw
        float area = 0.0f;          // on-screen bounding box, pixels
    };
    struct Frame {
        std::vector<Draw> draws;
        std::vector<Vertex2D> vertices;
        std::vector<int> indices;
        SizeInt size;
        void Reset(SizeInt outputSize);
    };

    std::size_t CommonPrefix() const;
    bool WorthKeeping(std::size_t count) const;
    /// Draws held draws [begin, end) onto the output.
    void Replay(std::size_t begin, std::size_t end);

    RenderDevice& _output;
    bool _recording = false;
    std::optional<RectInt> _clip; // the GUI's clip while recording
    Frame _current;
    Frame _previous;
    std::size_t _lastCommon = 0;
    std::size_t _held = 0; // leading draws the kept picture holds over the world; 0: none
    RenderDevice::LayerId _layer = 0;
    Stats _stats;
};

} // namespace host
