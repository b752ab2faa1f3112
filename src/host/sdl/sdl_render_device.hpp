// The render device over an SDL renderer: accelerated on a window, software on an offscreen surface.
#pragma once

#include "host/render/render_device.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;

namespace host {

class SdlRenderDevice final : public RenderDevice {
public:
    /// Takes ownership of the renderer.
    explicit SdlRenderDevice(SDL_Renderer* renderer);
    ~SdlRenderDevice() override;

    SizeInt OutputSize() const override;
    void Clear(Color color) override;
    void DrawGeometry(const Texture2D* texture, std::span<const Vertex2D> vertices,
                      std::span<const int> indices) override;
    void SetClip(std::optional<RectInt> clip) override;
    bool ReadPixels(Image& out) override;
    void Present() override;

    /// Layers wherever the renderer can draw into textures. One copy of a kept picture costs far less
    /// than blending the layers under it again on the software renderer and on a rasteriser that runs
    /// on the CPU behind OpenGL (a virtual display); only the software renderer draws at whole pixels,
    /// which the world's kept tiles need.
    bool SupportsLayer() const override { return _layerAllowed; }
    /// Turns the layers off (for comparisons) or back on where the renderer supports them.
    void SetLayerAllowed(bool on) { _layerAllowed = on && _layerSupported; }
    bool DrawsWholePixels() const override { return _software; }
    LayerId NewLayerId() override { return _layerSupported ? ++_lastLayerId : 0; }
    bool BeginLayer(LayerId layer, SizeInt size) override;
    void EndLayer() override;
    bool DrawLayer(LayerId layer, int x, int y) override;
    bool CaptureLayer(LayerId layer) override;
    void ReleaseLayer(LayerId layer) override;
    /// Layers currently held.
    std::size_t LayerCount() const { return _layers.size(); }

    /// Number of textures uploaded so far (each new texture or changed version counts once).
    std::uint64_t UploadCount() const { return _uploads; }
    /// Uploads currently held.
    std::size_t TextureCount() const { return _textures.size(); }

private:
    struct CachedTexture {
        SDL_Texture* texture = nullptr;
        std::uint64_t version = 0;
        std::uint64_t lastUsedFrame = 0;
        std::weak_ptr<const void> lifetime;
    };
    SDL_Texture* Upload(const Texture2D& texture);
    void EvictUnused();

    SDL_Renderer* _renderer;
    std::unordered_map<std::uint64_t, CachedTexture> _textures;
    std::vector<SDL_Vertex> _sdlVertices;
    std::uint64_t _frame = 0;
    std::uint64_t _uploads = 0;
    bool _software = false; // SDL's software renderer
    bool _layerSupported = false;
    bool _layerAllowed = false;
    struct Layer {
        SDL_Texture* texture = nullptr;
        SizeInt size{};
        bool drawn = false;
        bool captured = false; // a copy of the output (written directly) rather than drawn into
    };
    /// The layer's texture at that size and kind, made (again) as needed; null when SDL cannot.
    Layer* LayerOf(LayerId id, SizeInt size, bool captured);
    std::unordered_map<LayerId, Layer> _layers;
    LayerId _lastLayerId = 0;
    LayerId _drawingInto = 0;
};

} // namespace host
