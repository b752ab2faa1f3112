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

    /// Only SDL's software renderer keeps a layer: there one copy of the output costs far less than
    /// blending large textured triangles again, while a GPU redraws them for next to nothing.
    bool SupportsLayer() const override { return _layerAllowed; }
    /// Turns the layer off (for comparisons) or back on where the renderer supports it.
    void SetLayerAllowed(bool on) { _layerAllowed = on && _layerSupported; }
    bool BeginLayer() override;
    void EndLayer() override;
    bool DrawLayer() override;
    std::uint64_t LayerGeneration() const override { return _layerGeneration; }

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
    bool _layerSupported = false;
    bool _layerAllowed = false;
    SDL_Texture* _layer = nullptr;
    SizeInt _layerSize{};
    bool _layerDrawn = false;
    std::uint64_t _layerGeneration = 0;
};

} // namespace host
