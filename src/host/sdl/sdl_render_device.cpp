// Drawing through an SDL renderer: texture uploads, interleaved geometry, clipping and read-back.
#include "host/sdl/sdl_render_device.hpp"

#include <SDL.h>
#include <cstring>

namespace host {

namespace {
// A texture not drawn for this many frames is released; text the GUI stopped showing goes this way.
constexpr std::uint64_t EvictAfterFrames = 180;
} // namespace

SdlRenderDevice::SdlRenderDevice(SDL_Renderer* renderer) : _renderer(renderer) {
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(_renderer, &info) == 0) {
        _software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        _layerSupported = SDL_RenderTargetSupported(_renderer) == SDL_TRUE;
        _layerAllowed = _layerSupported;
    }
}

SdlRenderDevice::~SdlRenderDevice() {
    for (auto& [id, cached] : _textures)
        SDL_DestroyTexture(cached.texture);
    for (auto& [id, layer] : _layers)
        SDL_DestroyTexture(layer.texture);
    SDL_DestroyRenderer(_renderer);
}

SdlRenderDevice::Layer* SdlRenderDevice::LayerOf(LayerId id, SizeInt size, bool captured) {
    if (!_layerAllowed || id == 0 || id > _lastLayerId || size.width <= 0 || size.height <= 0)
        return nullptr;
    Layer& layer = _layers[id];
    if (layer.texture != nullptr && (!(layer.size == size) || layer.captured != captured)) {
        SDL_DestroyTexture(layer.texture);
        layer.texture = nullptr;
    }
    if (layer.texture == nullptr) {
        // The headless output's own format, so a copy back changes no pixel.
        layer.texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32,
                                          captured ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_TARGET,
                                          size.width, size.height);
        if (layer.texture == nullptr) {
            _layers.erase(id);
            return nullptr;
        }
        SDL_SetTextureBlendMode(layer.texture, SDL_BLENDMODE_NONE);
        layer.size = size;
        layer.captured = captured;
    }
    layer.drawn = false;
    return &layer;
}

bool SdlRenderDevice::BeginLayer(LayerId id, SizeInt size) {
    Layer* layer = LayerOf(id, size, false);
    if (layer == nullptr || SDL_SetRenderTarget(_renderer, layer->texture) != 0)
        return false;
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    _drawingInto = id;
    return true;
}

bool SdlRenderDevice::CaptureLayer(LayerId id) {
    Layer* layer = LayerOf(id, OutputSize(), true);
    if (layer == nullptr)
        return false;
    // The software renderer's streaming texture is its pixels themselves: the output is read straight
    // into it.
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(layer->texture, nullptr, &pixels, &pitch) != 0)
        return false;
    const bool read = SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixels, pitch) == 0;
    SDL_UnlockTexture(layer->texture);
    layer->drawn = read;
    return read;
}

void SdlRenderDevice::EndLayer() {
    SDL_SetRenderTarget(_renderer, nullptr);
    const auto it = _layers.find(_drawingInto);
    if (it != _layers.end())
        it->second.drawn = true;
    _drawingInto = 0;
}

bool SdlRenderDevice::DrawLayer(LayerId id, int x, int y) {
    const auto it = _layers.find(id);
    if (it == _layers.end() || !it->second.drawn)
        return false;
    const SDL_Rect to{x, y, it->second.size.width, it->second.size.height};
    return SDL_RenderCopy(_renderer, it->second.texture, nullptr, &to) == 0;
}

void SdlRenderDevice::ReleaseLayer(LayerId id) {
    const auto it = _layers.find(id);
    if (it == _layers.end())
        return;
    SDL_DestroyTexture(it->second.texture);
    _layers.erase(it);
}

SizeInt SdlRenderDevice::OutputSize() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_renderer, &w, &h);
    return {w, h};
}

void SdlRenderDevice::Clear(Color color) {
    SDL_SetRenderDrawColor(_renderer, ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a));
    SDL_RenderClear(_renderer);
}

SDL_Texture* SdlRenderDevice::Upload(const Texture2D& texture) {
    CachedTexture& cached = _textures[texture.Id()];
    cached.lastUsedFrame = _frame;
    if (cached.texture != nullptr && cached.version == texture.Version())
        return cached.texture;
    if (cached.texture == nullptr) {
        cached.texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                           texture.Width(), texture.Height());
        if (cached.texture == nullptr) {
            _textures.erase(texture.Id());
            return nullptr;
        }
        cached.lifetime = texture.Lifetime();
        SDL_SetTextureBlendMode(cached.texture, SDL_BLENDMODE_BLEND);
    }
    // Textures keep their bottom row first; SDL wants the top row first.
    const std::size_t row = static_cast<std::size_t>(texture.Width()) * 4;
    std::vector<std::uint8_t> flipped(row * static_cast<std::size_t>(texture.Height()));
    const auto pixels = texture.Pixels();
    for (int y = 0; y < texture.Height(); ++y)
        std::memcpy(&flipped[static_cast<std::size_t>(texture.Height() - 1 - y) * row],
                    &pixels[static_cast<std::size_t>(y) * row], row);
    SDL_UpdateTexture(cached.texture, nullptr, flipped.data(), static_cast<int>(row));
    SDL_SetTextureScaleMode(cached.texture, texture.Filter() == FilterMode::Point ? SDL_ScaleModeNearest
                                                                                  : SDL_ScaleModeLinear);
    cached.version = texture.Version();
    ++_uploads;
    return cached.texture;
}

void SdlRenderDevice::DrawGeometry(const Texture2D* texture, std::span<const Vertex2D> vertices,
                                   std::span<const int> indices) {
    if (vertices.empty())
        return;
    SDL_Texture* sdlTexture = texture != nullptr ? Upload(*texture) : nullptr;
    // One interleaved array, so every stride is the same: SDL 2.26's software renderer reads a quad's
    // texture coordinates with the colour array's stride when it looks for rectangles it can blit.
    const std::size_t n = vertices.size();
    _sdlVertices.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const Vertex2D& v = vertices[i];
        SDL_Vertex& out = _sdlVertices[i];
        out.position = {v.position.x, v.position.y};
        out.color = {ToByte(v.color.r), ToByte(v.color.g), ToByte(v.color.b), ToByte(v.color.a)};
        out.tex_coord = {v.uv.x, v.uv.y};
    }
    // Opaque flat colour replaces what is under it whether blended or not; unblended, the software
    // renderer fills it as plain memory instead of blending every pixel.
    bool opaqueFlat = sdlTexture == nullptr && _software;
    for (std::size_t i = 0; i < n && opaqueFlat; ++i)
        opaqueFlat = _sdlVertices[i].color.a == 255;
    if (opaqueFlat)
        SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SDL_RenderGeometry(_renderer, sdlTexture, _sdlVertices.data(), static_cast<int>(n),
                       indices.empty() ? nullptr : indices.data(), static_cast<int>(indices.size()));
    if (opaqueFlat)
        SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
}

void SdlRenderDevice::SetClip(std::optional<RectInt> clip) {
    if (!clip) {
        SDL_RenderSetClipRect(_renderer, nullptr);
        return;
    }
    const SDL_Rect r{clip->x, clip->y, clip->width, clip->height};
    SDL_RenderSetClipRect(_renderer, &r);
}

bool SdlRenderDevice::ReadPixels(Image& out) {
    const SizeInt size = OutputSize();
    if (size.width <= 0 || size.height <= 0)
        return false;
    out.width = size.width;
    out.height = size.height;
    out.rgba.assign(static_cast<std::size_t>(size.width) * size.height * 4, 0);
    return SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(),
                                size.width * 4) == 0;
}

void SdlRenderDevice::Present() {
    SDL_RenderPresent(_renderer);
    ++_frame;
    EvictUnused();
}

void SdlRenderDevice::EvictUnused() {
    // Uploads of textures that are gone go at once (text that changes every frame would otherwise
    // leave one behind per frame); the others once they have not been drawn for a while.
    for (auto it = _textures.begin(); it != _textures.end();) {
        if (it->second.lifetime.expired() || _frame - it->second.lastUsedFrame > EvictAfterFrames) {
            SDL_DestroyTexture(it->second.texture);
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace host
