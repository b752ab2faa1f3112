#include "host/render/world_renderer.hpp"

#include "host/render/camera.hpp"
#include "host/render/line_renderer.hpp"
#include "host/render/render_list.hpp"
#include "host/render/sprite_renderer.hpp"
#include "host/scene/game_object.hpp"
#include "host/scene/scene.hpp"
#include "host/screen/screen.hpp"

#include <algorithm>
#include <cmath>

namespace host {

namespace {

float WorldDepth(const GameObject& object) {
    float z = 0.0f;
    for (const GameObject* o = &object; o != nullptr; o = o->Parent())
        z += o->LocalPosition().z;
    return std::isnan(z) ? 0.0f : z;
}

/// False when the vertices miss the screen entirely (or are not numbers).
bool Overlaps(const Vertex2D* vertices, std::size_t count, float width, float height) {
    float x0 = vertices[0].position.x, x1 = x0;
    float y0 = vertices[0].position.y, y1 = y0;
    for (std::size_t i = 1; i < count; ++i) {
        x0 = std::min(x0, vertices[i].position.x);
        x1 = std::max(x1, vertices[i].position.x);
        y0 = std::min(y0, vertices[i].position.y);
        y1 = std::max(y1, vertices[i].position.y);
    }
    return x1 >= 0.0f && x0 <= width && y1 >= 0.0f && y0 <= height && std::isfinite(x0 + x1 + y0 + y1);
}

float Clamp01(float v) {
    return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f;
}

/// Appends a sprite's quad (bottom-left, bottom-right, top-right, top-left) in device space; false
/// when it has nothing to show.
bool AppendQuad(const SpriteRenderer& renderer, const Affine2D& worldToDevice, std::vector<Vertex2D>& out) {
    const Sprite* sprite = renderer.Sprite().get();
    if (sprite == nullptr || sprite->texture == nullptr || !(renderer.Color().a > 0.0f) ||
        !(sprite->pixelsPerUnit > 0.0f))
        return false;
    const Texture2D& texture = *sprite->texture;
    const Vec2 size = sprite->WorldSize();
    const float left = -sprite->pivot.x * size.x;
    const float bottom = -sprite->pivot.y * size.y;
    const Affine2D m = worldToDevice * renderer.Object().LocalToWorld();

    // Texture rows count up from the bottom; the device's v counts down from the top row.
    const float w = static_cast<float>(texture.Width());
    const float h = static_cast<float>(texture.Height());
    const float u0 = Clamp01(sprite->rect.x / w);
    const float u1 = Clamp01(sprite->rect.XMax() / w);
    const float vBottom = Clamp01(1.0f - sprite->rect.y / h);
    const float vTop = Clamp01(1.0f - sprite->rect.YMax() / h);

    const Color tint = renderer.Color();
    const Vec2 origin = m.TransformPoint({left, bottom});
    const Vec2 across = m.ax * size.x;
    const Vec2 up = m.ay * size.y;
    out.push_back({origin, tint, {u0, vBottom}});
    out.push_back({origin + across, tint, {u1, vBottom}});
    out.push_back({origin + across + up, tint, {u1, vTop}});
    out.push_back({origin + up, tint, {u0, vTop}});
    return true;
}

} // namespace

void WorldRenderer::Render(Scene& scene, const Screen& screen) {
    _stats = {};
    Camera* camera = Camera::Main(scene);
    if (camera == nullptr) {
        _device.Clear({0.0f, 0.0f, 0.0f, 1.0f});
        return;
    }
    SizeInt size = _device.OutputSize();
    if (size.width <= 0 || size.height <= 0)
        size = {screen.Width(), screen.Height()};
    camera->_drawnSize = size;
    _device.Clear(camera->BackgroundColor());
    const RenderList* list = scene.FindSystem<RenderList>();
    if (list == nullptr || size.width <= 0 || size.height <= 0)
        return;

    // Screen pixels count up from the bottom; the device's count down from the top.
    const float width = static_cast<float>(size.width);
    const float height = static_cast<float>(size.height);
    const Affine2D worldToDevice =
        Affine2D::FromTrs({0.0f, height}, 0.0f, {1.0f, -1.0f}) * camera->WorldToScreenMatrix(size);

    _items.clear();
    _vertices.clear();
    _lineIndices.clear();
    for (const Renderer* renderer : list->Renderers()) {
        DrawItem item;
        item.firstVertex = static_cast<std::uint32_t>(_vertices.size());
        item.firstIndex = static_cast<std::uint32_t>(_lineIndices.size());
        bool added = false;
        if (renderer->GetKind() == Renderer::Kind::Sprite) {
            const auto& sprite = static_cast<const SpriteRenderer&>(*renderer);
            added = AppendQuad(sprite, worldToDevice, _vertices);
            if (added)
                item.texture = sprite.Sprite()->texture.get();
        } else {
            added = static_cast<const LineRenderer&>(*renderer).AppendStrip(worldToDevice, _vertices,
                                                                            _lineIndices);
        }
        if (!added)
            continue;
        item.vertexCount = static_cast<std::uint32_t>(_vertices.size()) - item.firstVertex;
        item.indexCount = static_cast<std::uint32_t>(_lineIndices.size()) - item.firstIndex;
        if (!Overlaps(&_vertices[item.firstVertex], item.vertexCount, width, height)) {
            _vertices.resize(item.firstVertex);
            _lineIndices.resize(item.firstIndex);
            ++_stats.culled;
            continue;
        }
        item.order = renderer->SortingOrder();
        item.depth = WorldDepth(renderer->Object());
        item.sequence = renderer->Sequence();
        _items.push_back(item);
    }
    std::sort(_items.begin(), _items.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.order != b.order)
            return a.order < b.order;
        if (a.depth != b.depth)
            return a.depth > b.depth;
        return a.sequence < b.sequence;
    });
    Submit(_items);
}

void WorldRenderer::Submit(const std::vector<DrawItem>& items) {
    _batchVertices.clear();
    _batchIndices.clear();
    const Texture2D* batchTexture = nullptr;
    for (const DrawItem& item : items) {
        if (item.texture != batchTexture && !_batchVertices.empty())
            Flush(batchTexture);
        batchTexture = item.texture;
        const int base = static_cast<int>(_batchVertices.size());
        _batchVertices.insert(_batchVertices.end(), _vertices.begin() + item.firstVertex,
                              _vertices.begin() + item.firstVertex + item.vertexCount);
        if (item.indexCount == 0) {
            _batchIndices.insert(_batchIndices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        } else {
            const int shift = base - static_cast<int>(item.firstVertex);
            for (std::uint32_t i = 0; i < item.indexCount; ++i)
                _batchIndices.push_back(_lineIndices[item.firstIndex + i] + shift);
        }
        ++_stats.drawn;
    }
    if (!_batchVertices.empty())
        Flush(batchTexture);
}

void WorldRenderer::Flush(const Texture2D* texture) {
    _device.DrawGeometry(texture, _batchVertices, _batchIndices);
    ++_stats.drawCalls;
    _batchVertices.clear();
    _batchIndices.clear();
}

} // namespace host
