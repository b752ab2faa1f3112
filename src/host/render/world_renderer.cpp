// Sorting, culling and batching the scene's renderers into the device's triangles each frame.
#include "host/render/world_renderer.hpp"

#include "host/render/camera.hpp"
#include "host/render/line_renderer.hpp"
#include "host/render/quad_batch_renderer.hpp"
#include "host/render/render_list.hpp"
#include "host/render/sprite_renderer.hpp"
#include "host/scene/game_object.hpp"
#include "host/scene/scene.hpp"
#include "host/screen/screen.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <iterator>

namespace host {

namespace {

float WorldDepth(const GameObject& object) {
    float z = 0.0f;
    for (const GameObject* o = &object; o != nullptr; o = o->Parent())
        z += o->LocalPosition().z;
    return std::isnan(z) ? 0.0f : z;
}

/// Whether an opaque quad hides the whole output (with a pixel to spare on every side, so no edge
/// pixel is left to the rasteriser's rounding).
bool CoversOutput(const Vertex2D* quad, Vec2 offset, const Texture2D* texture, float width, float height) {
    if (texture == nullptr || !texture->IsOpaque())
        return false;
    for (int k = 0; k < 4; ++k)
        if (!(quad[k].color.a >= 1.0f))
            return false;
    const Vec2 corners[4] = {
        {-1.0f, -1.0f}, {width + 1.0f, -1.0f}, {width + 1.0f, height + 1.0f}, {-1.0f, height + 1.0f}};
    // A convex quad holds a point when the point lies on the same side of all four edges.
    for (const Vec2& p : corners) {
        int positive = 0, negative = 0;
        for (int k = 0; k < 4; ++k) {
            const Vec2 a = quad[k].position + offset;
            const Vec2 b = quad[(k + 1) % 4].position + offset;
            const float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
            positive += cross > 0.0f ? 1 : 0;
            negative += cross < 0.0f ? 1 : 0;
        }
        if (positive != 4 && negative != 4)
            return false;
    }
    return true;
}

// Kept tiles replace drawing their renderers with copies of the whole output, which cost about as much
// as blending this share of the screen once more.
constexpr float LayerWorthScreens = 0.5f;
// A tile out of view this many frames running is let go; until then a camera turning back finds it.
constexpr std::uint64_t TileKeepFrames = 30;

std::uint64_t TileKey(std::int64_t column, std::int64_t row) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(column)) << 32) |
           static_cast<std::uint32_t>(row);
}

/// Clips an axis-aligned flat-colour quad to a pixel beyond the target: every pixel of it has the same
/// colour, so the pixels inside do not change at all, and a quad many screens long costs only its part
/// in view.
void ClipSolidQuad(Vertex2D* quad, float width, float height) {
    const bool across = quad[0].position.y == quad[1].position.y &&
                        quad[1].position.x == quad[2].position.x &&
                        quad[2].position.y == quad[3].position.y && quad[3].position.x == quad[0].position.x;
    const bool down = quad[0].position.x == quad[1].position.x && quad[1].position.y == quad[2].position.y &&
                      quad[2].position.x == quad[3].position.x && quad[3].position.y == quad[0].position.y;
    if (!across && !down)
        return;
    for (int k = 0; k < 4; ++k) {
        quad[k].position.x = std::clamp(quad[k].position.x, -1.0f, width + 1.0f);
        quad[k].position.y = std::clamp(quad[k].position.y, -1.0f, height + 1.0f);
    }
}

static_assert(sizeof(Vertex2D) == 8 * sizeof(float), "vertices are compared as bytes");

float Clamp01(float v) {
    return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f;
}

/// Whether a sprite in this tint draws anything at all.
bool Shows(const Sprite* sprite, Color tint) {
    return sprite != nullptr && sprite->texture != nullptr && tint.a > 0.0f && sprite->pixelsPerUnit > 0.0f;
}

/// Appends a sprite's quad (bottom-left, bottom-right, top-right, top-left) in device space, carried by
/// `m` (world to device times the sprite's world transform); the sprite must show.
void AppendQuad(const Sprite& sprite, Color tint, const Affine2D& m, std::vector<Vertex2D>& out) {
    const Texture2D& texture = *sprite.texture;
    const Vec2 size = sprite.WorldSize();
    const float left = -sprite.pivot.x * size.x;
    const float bottom = -sprite.pivot.y * size.y;

    // Texture rows count up from the bottom; the device's v counts down from the top row.
    const float w = static_cast<float>(texture.Width());
    const float h = static_cast<float>(texture.Height());
    const float u0 = Clamp01(sprite.rect.x / w);
    const float u1 = Clamp01(sprite.rect.XMax() / w);
    const float vBottom = Clamp01(1.0f - sprite.rect.y / h);
    const float vTop = Clamp01(1.0f - sprite.rect.YMax() / h);

    const Vec2 origin = m.TransformPoint({left, bottom});
    const Vec2 across = m.ax * size.x;
    const Vec2 up = m.ay * size.y;
    out.push_back({origin, tint, {u0, vBottom}});
    out.push_back({origin + across, tint, {u1, vBottom}});
    out.push_back({origin + across + up, tint, {u1, vTop}});
    out.push_back({origin + up, tint, {u0, vTop}});
}

} // namespace

WorldRenderer::~WorldRenderer() {
    DropTiles(true);
}

void WorldRenderer::Prepare(Scene& scene, const Screen& screen) {
    _stats = {};
    const Picture lastPicture = _picture;
    const Color lastClear = _clear;
    const SizeInt lastSize = _size;
    const Vec2 lastOffset = _offset;
    const bool comparable = _drawnBefore;
    _drawnBefore = true;
    _items.clear();
    _textures.clear();
    _offset = {};
    _picture = Picture::Black;
    _clear = {0.0f, 0.0f, 0.0f, 1.0f};
    _size = _device.OutputSize();
    Camera* camera = Camera::Main(scene);
    if (camera == nullptr) {
        _sameAsLastFrame = comparable && lastPicture == _picture && lastClear == _clear && lastSize == _size;
        _previous.Assign(*this, 0, _clear, _size);
        return;
    }
    if (_size.width <= 0 || _size.height <= 0)
        _size = {screen.Width(), screen.Height()};
    const SizeInt size = _size;
    camera->_drawnSize = size;
    _clear = camera->BackgroundColor();
    _picture = Picture::Clear;
    const RenderList* list = scene.FindSystem<RenderList>();
    if (list == nullptr || size.width <= 0 || size.height <= 0) {
        _sameAsLastFrame = comparable && lastPicture == _picture && lastClear == _clear && lastSize == _size;
        _previous.Assign(*this, 0, _clear, _size);
        return;
    }
    _picture = Picture::Items;

    // Screen pixels count up from the bottom; the device's count down from the top.
    const float width = static_cast<float>(size.width);
    const float height = static_cast<float>(size.height);
    Affine2D worldToPixels =
        Affine2D::FromTrs({0.0f, height}, 0.0f, {1.0f, -1.0f}) * camera->WorldToScreenMatrix(size);
    // Where the device rounds vertices to whole pixels anyway, the camera moves by whole pixels and the
    // world's vertices are rounded before the offset is added: a world that stands still then lands on
    // the same pixels wherever the camera is, and kept tiles of it can simply be copied.
    _wholePixels = _device.DrawsWholePixels();
    _offset = {};
    if (_wholePixels) {
        const Vec2 rounded{std::round(worldToPixels.t.x), std::round(worldToPixels.t.y)};
        if (std::isfinite(rounded.x) && std::isfinite(rounded.y))
            _offset = rounded;
        worldToPixels.t = {};
    }

    _items.clear();
    _vertices.clear();
    _lineIndices.clear();
    // Culls, bounds and lists the item whose vertices were just appended from its first vertex on.
    auto finish = [&](DrawItem item, int order, float depth, std::uint64_t sequence) {
        item.vertexCount = static_cast<std::uint32_t>(_vertices.size()) - item.firstVertex;
        item.indexCount = static_cast<std::uint32_t>(_lineIndices.size()) - item.firstIndex;
        Vertex2D* const first = &_vertices[item.firstVertex];
        if (_wholePixels)
            for (std::uint32_t k = 0; k < item.vertexCount; ++k)
                first[k].position = {std::floor(first[k].position.x), std::floor(first[k].position.y)};
        item.left = item.right = first[0].position.x;
        item.top = item.bottom = first[0].position.y;
        for (std::uint32_t k = 1; k < item.vertexCount; ++k) {
            item.left = std::min(item.left, first[k].position.x);
            item.right = std::max(item.right, first[k].position.x);
            item.top = std::min(item.top, first[k].position.y);
            item.bottom = std::max(item.bottom, first[k].position.y);
        }
        const float x0 = item.left + _offset.x, x1 = item.right + _offset.x;
        const float y0 = item.top + _offset.y, y1 = item.bottom + _offset.y;
        const bool finite = std::isfinite(x0 + x1 + y0 + y1);
        item.visible = finite && x1 >= 0.0f && x0 <= width && y1 >= 0.0f && y0 <= height;
        if (!item.visible) {
            ++_stats.culled;
            // Kept tiles need the whole still world, in view or not.
            if (!finite || !_wholePixels) {
                _vertices.resize(item.firstVertex);
                _lineIndices.resize(item.firstIndex);
                return;
            }
        } else {
            item.area =
                (std::min(x1, width) - std::max(x0, 0.0f)) * (std::min(y1, height) - std::max(y0, 0.0f));
        }
        item.order = order;
        item.depth = depth;
        item.sequence = sequence;
        _items.push_back(item);
    };
    for (const Renderer* renderer : list->Renderers()) {
        DrawItem item;
        item.firstVertex = static_cast<std::uint32_t>(_vertices.size());
        item.firstIndex = static_cast<std::uint32_t>(_lineIndices.size());
        switch (renderer->GetKind()) {
        case Renderer::Kind::Sprite: {
            const auto& sprite = static_cast<const SpriteRenderer&>(*renderer);
            if (!Shows(sprite.Sprite().get(), sprite.Color()))
                break;
            AppendQuad(*sprite.Sprite(), sprite.Color(), worldToPixels * sprite.Object().LocalToWorld(),
                       _vertices);
            item.texture = sprite.Sprite()->texture.get();
            _textures.push_back(sprite.Sprite()->texture);
            finish(item, renderer->SortingOrder(), WorldDepth(renderer->Object()), renderer->Sequence());
            break;
        }
        case Renderer::Kind::Line:
            if (static_cast<const LineRenderer&>(*renderer).AppendStrip(worldToPixels, _vertices,
                                                                        _lineIndices))
                finish(item, renderer->SortingOrder(), WorldDepth(renderer->Object()), renderer->Sequence());
            break;
        case Renderer::Kind::Quads: {
            const auto& batch = static_cast<const QuadBatchRenderer&>(*renderer);
            const Affine2D objectToWorld = batch.Object().LocalToWorld();
            const float depth = WorldDepth(batch.Object());
            _items.reserve(_items.size() + batch.Quads().size());
            for (const QuadBatchRenderer::Quad& quad : batch.Quads()) {
                if (!Shows(quad.sprite.get(), quad.color))
                    continue;
                item.firstVertex = static_cast<std::uint32_t>(_vertices.size());
                AppendQuad(*quad.sprite, quad.color, worldToPixels * (objectToWorld * quad.transform),
                           _vertices);
                item.texture = quad.sprite->texture.get();
                // The sprites of a batch are few and shared: holding each once per run of quads is enough.
                if (_textures.empty() || _textures.back() != quad.sprite->texture)
                    _textures.push_back(quad.sprite->texture);
                finish(item, quad.order, depth, quad.sequence);
            }
            break;
        }
        }
    }
    SortItems();
    // Whatever lies under an opaque quad over the whole output (a curtain) cannot show: drawing starts at
    // the topmost such quad.
    for (std::size_t i = _items.size(); i-- > 1;) {
        const DrawItem& item = _items[i];
        if (item.visible && item.indexCount == 0 &&
            CoversOutput(&_vertices[item.firstVertex], _offset, item.texture, width, height)) {
            for (std::size_t k = 0; k < i; ++k)
                _stats.hidden += _items[k].visible ? 1 : 0;
            _items.erase(_items.begin(), _items.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
    const std::size_t lastCount = _previous.items.size();
    _common = _previous.CommonPrefix(*this, _clear, size);
    _sameAsLastFrame = comparable && lastPicture == _picture && _common == _items.size() &&
                       lastCount == _items.size() && lastClear == _clear && lastSize == size &&
                       lastOffset.x == _offset.x && lastOffset.y == _offset.y;
    _previous.Assign(*this, _items.size(), _clear, size);
}

void WorldRenderer::SortItems() {
    // A still scene lists the same renderers with the same keys frame after frame: their order then is the
    // one worked out last time. Every key is distinct (creation orders are), so the order is the same one
    // a sort would give.
    const std::size_t count = _items.size();
    bool same = _sortKeys.size() == count;
    for (std::size_t i = 0; i < count && same; ++i) {
        const SortKey& key = _sortKeys[i];
        const DrawItem& item = _items[i];
        same = key.order == item.order &&
               std::bit_cast<std::uint32_t>(key.depth) == std::bit_cast<std::uint32_t>(item.depth) &&
               key.sequence == item.sequence;
    }
    if (!same) {
        _sortKeys.resize(count);
        _sortOrder.resize(count);
        _sortScratch.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            const DrawItem& item = _items[i];
            _sortKeys[i] = {item.order, item.depth, item.sequence};
            // One pair of integers that orders as the keys do: ascending sorting order, descending depth
            // (+ 0.0f folds -0 into 0, which compares equal to it), ascending creation order.
            const std::uint32_t bits = std::bit_cast<std::uint32_t>(item.depth + 0.0f);
            const std::uint32_t ascending = (bits & 0x80000000u) != 0 ? ~bits : bits | 0x80000000u;
            const std::uint32_t order = static_cast<std::uint32_t>(item.order) ^ 0x80000000u;
            _sortScratch[i] = {(static_cast<std::uint64_t>(order) << 32) | ~ascending, item.sequence,
                               static_cast<std::uint32_t>(i)};
        }
        if (!SortByRuns())
            std::sort(_sortScratch.begin(), _sortScratch.end(), [](const PackedKey& a, const PackedKey& b) {
                return a.high != b.high ? a.high < b.high : a.low < b.low;
            });
        for (std::size_t i = 0; i < count; ++i)
            _sortOrder[i] = _sortScratch[i].index;
    }
    _sortedItems.resize(count);
    for (std::size_t i = 0; i < count; ++i)
        _sortedItems[i] = _items[_sortOrder[i]];
    _items.swap(_sortedItems);
}

bool WorldRenderer::SortByRuns() {
    // Items come listed renderer by renderer, a batch's quads in their creation order. The long runs of
    // rising creation order (the batches) merged with the rest, sorted, give everything in creation order
    // in a few passes; a stable pass by the few distinct (order, depth) keys then gives the drawing order
    // without comparing item against item.
    constexpr std::size_t LongRun = 16;
    constexpr std::size_t MaxLongRuns = 8;
    constexpr std::size_t MaxKeys = 256;
    const std::size_t count = _sortScratch.size();
    _runs.clear();
    _sortedKeys.clear();
    for (std::size_t first = 0; first < count;) {
        std::size_t end = first + 1;
        while (end < count && _sortScratch[end].low > _sortScratch[end - 1].low)
            ++end;
        if (end - first >= LongRun)
            _runs.push_back({static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(end)});
        else
            _sortedKeys.insert(_sortedKeys.end(), _sortScratch.begin() + static_cast<std::ptrdiff_t>(first),
                               _sortScratch.begin() + static_cast<std::ptrdiff_t>(end));
        first = end;
    }
    if (_runs.size() > MaxLongRuns)
        return false;
    // The distinct (order, depth) keys, ascending; a scene has a few dozen.
    _bucketKeys.clear();
    for (const PackedKey& key : _sortScratch) {
        const auto at = std::lower_bound(_bucketKeys.begin(), _bucketKeys.end(), key.high);
        if (at != _bucketKeys.end() && *at == key.high)
            continue;
        if (_bucketKeys.size() == MaxKeys)
            return false;
        _bucketKeys.insert(at, key.high);
    }
    auto bySequence = [](const PackedKey& a, const PackedKey& b) { return a.low < b.low; };
    std::sort(_sortedKeys.begin(), _sortedKeys.end(), bySequence);
    for (const auto& [first, end] : _runs) {
        _mergedKeys.clear();
        std::merge(_sortedKeys.begin(), _sortedKeys.end(), _sortScratch.begin() + first,
                   _sortScratch.begin() + end, std::back_inserter(_mergedKeys), bySequence);
        _sortedKeys.swap(_mergedKeys);
    }
    // _sortedKeys now holds every item in creation order: place them bucket by bucket, keeping that order.
    _bucketStart.assign(_bucketKeys.size() + 1, 0);
    _bucketOf.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const auto bucket = static_cast<std::uint32_t>(
            std::lower_bound(_bucketKeys.begin(), _bucketKeys.end(), _sortedKeys[i].high) -
            _bucketKeys.begin());
        _bucketOf[i] = bucket;
        ++_bucketStart[bucket + 1];
    }
    for (std::size_t b = 1; b < _bucketStart.size(); ++b)
        _bucketStart[b] += _bucketStart[b - 1];
    for (std::size_t i = 0; i < count; ++i)
        _sortScratch[_bucketStart[_bucketOf[i]]++] = _sortedKeys[i];
    return true;
}

void WorldRenderer::Draw() {
    if (_picture == Picture::Items) {
        DrawItems();
        return;
    }
    _device.Clear(_clear);
    _layerItems = 0;
    DropTiles(true);
}

void WorldRenderer::DrawItems() {
    const Color clear = _clear;
    const SizeInt size = _size;
    const std::size_t count = _items.size();
    const Target output{_offset, static_cast<float>(size.width), static_cast<float>(size.height), true};
    // Tiles rely on a still world landing on the same whole pixels wherever the camera is.
    if (!_layerEnabled || !_device.SupportsLayer() || !_wholePixels) {
        _layerItems = 0;
        DropTiles(true);
        _device.Clear(clear);
        Submit(0, count, output);
        return;
    }
    const std::size_t common = _common;
    const std::size_t held = _layerItems;
    const bool holds = held > 0 && common >= held;
    // A longer run that has now looked the same three frames running is worth drawing into the tiles.
    const bool grow = holds && common > held && common == _lastCommon && WorthKeeping(held, common, size);
    std::size_t shown = 0; // leading items the tiles show
    if (holds && !grow) {
        shown = held;
    } else if (common > 0 && (grow || WorthKeeping(0, common, size))) {
        // The same tiles, drawn again as they come into view.
        DropTiles(false);
        _layerItems = common;
        _stats.layerRedrawn = true;
        shown = common;
    } else {
        _layerItems = 0;
        DropTiles(true);
    }
    if (shown > 0 && !ShowTiles(shown, clear, size)) {
        _layerItems = 0;
        DropTiles(true);
        _stats.fromLayer = 0;
        _stats.tilesShown = 0;
        shown = 0;
    }
    if (shown == 0)
        _device.Clear(clear);
    Submit(shown, count, output);
    _lastCommon = common;
}

bool WorldRenderer::ShowTiles(std::size_t count, Color clear, SizeInt size) {
    constexpr float T = static_cast<float>(TileSize);
    const auto firstColumn = static_cast<std::int64_t>(std::floor(-_offset.x / T));
    const auto lastColumn = static_cast<std::int64_t>(std::floor((-_offset.x + size.width - 1) / T));
    const auto firstRow = static_cast<std::int64_t>(std::floor(-_offset.y / T));
    const auto lastRow = static_cast<std::int64_t>(std::floor((-_offset.y + size.height - 1) / T));
    ++_tileFrame;
    for (std::int64_t row = firstRow; row <= lastRow; ++row) {
        for (std::int64_t column = firstColumn; column <= lastColumn; ++column) {
            Tile& tile = _tiles[TileKey(column, row)];
            const Vec2 origin{static_cast<float>(column) * T, static_cast<float>(row) * T};
            if (!tile.drawn) {
                if (tile.layer == 0)
                    tile.layer = _device.NewLayerId();
                if (tile.layer == 0 || !_device.BeginLayer(tile.layer, {TileSize, TileSize}))
                    return false;
                _device.Clear(clear);
                Submit(0, count, {{-origin.x, -origin.y}, T, T, false});
                _device.EndLayer();
                tile.drawn = true;
                ++_stats.tilesDrawn;
            }
            if (!_device.DrawLayer(tile.layer, static_cast<int>(origin.x + _offset.x),
                                   static_cast<int>(origin.y + _offset.y)))
                return false;
            tile.lastShown = _tileFrame;
            ++_stats.tilesShown;
        }
    }
    for (auto it = _tiles.begin(); it != _tiles.end();) {
        if (_tileFrame - it->second.lastShown > TileKeepFrames) {
            _device.ReleaseLayer(it->second.layer);
            it = _tiles.erase(it);
        } else {
            ++it;
        }
    }
    for (std::size_t i = 0; i < count; ++i)
        _stats.fromLayer += _items[i].visible ? 1 : 0;
    _stats.drawn += _stats.fromLayer;
    return true;
}

void WorldRenderer::DropTiles(bool release) {
    if (!release) {
        for (auto& [key, tile] : _tiles)
            tile.drawn = false;
        return;
    }
    for (auto& [key, tile] : _tiles)
        _device.ReleaseLayer(tile.layer);
    _tiles.clear();
}

bool WorldRenderer::WorthKeeping(std::size_t begin, std::size_t end, SizeInt size) const {
    float area = 0.0f;
    for (std::size_t i = begin; i < end; ++i)
        area += _items[i].area;
    return area >= LayerWorthScreens * static_cast<float>(size.width) * static_cast<float>(size.height);
}

void WorldRenderer::Look::Assign(const WorldRenderer& from, std::size_t count, Color clearColor,
                                 SizeInt outputSize) {
    items.clear();
    vertices.clear();
    indices.clear();
    clear = clearColor;
    size = outputSize;
    for (std::size_t i = 0; i < count; ++i) {
        const DrawItem& d = from._items[i];
        items.push_back({d.texture != nullptr ? d.texture->Id() : 0,
                         d.texture != nullptr ? d.texture->Version() : 0, d.vertexCount, d.indexCount});
        vertices.insert(vertices.end(), from._vertices.begin() + d.firstVertex,
                        from._vertices.begin() + d.firstVertex + d.vertexCount);
        for (std::uint32_t k = 0; k < d.indexCount; ++k)
            indices.push_back(from._lineIndices[d.firstIndex + k] - static_cast<int>(d.firstVertex));
    }
}

std::size_t WorldRenderer::Look::CommonPrefix(const WorldRenderer& from, Color clearColor,
                                              SizeInt outputSize) const {
    if (items.empty() || !(clear == clearColor) || !(size == outputSize))
        return 0;
    const std::size_t n = std::min(items.size(), from._items.size());
    std::size_t vertex = 0;
    std::size_t index = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const Item& mine = items[i];
        const DrawItem& d = from._items[i];
        const std::uint64_t id = d.texture != nullptr ? d.texture->Id() : 0;
        const std::uint64_t version = d.texture != nullptr ? d.texture->Version() : 0;
        if (mine.textureId != id || mine.textureVersion != version || mine.vertexCount != d.vertexCount ||
            mine.indexCount != d.indexCount)
            return i;
        // Vertex2D is plain floats without padding, so equal bytes are equal vertices.
        if (std::memcmp(&vertices[vertex], &from._vertices[d.firstVertex],
                        d.vertexCount * sizeof(Vertex2D)) != 0)
            return i;
        for (std::uint32_t k = 0; k < d.indexCount; ++k)
            if (indices[index + k] != from._lineIndices[d.firstIndex + k] - static_cast<int>(d.firstVertex))
                return i;
        vertex += d.vertexCount;
        index += d.indexCount;
    }
    return n;
}

void WorldRenderer::Submit(std::size_t begin, std::size_t end, const Target& target) {
    _batchVertices.clear();
    _batchIndices.clear();
    const Texture2D* batchTexture = nullptr;
    bool batchOpaque = false;
    for (std::size_t i = begin; i < end; ++i) {
        const DrawItem& item = _items[i];
        if (target.onlyVisible) {
            if (!item.visible)
                continue;
        } else if (item.right + target.shift.x < -1.0f || item.left + target.shift.x > target.width + 1.0f ||
                   item.bottom + target.shift.y < -1.0f || item.top + target.shift.y > target.height + 1.0f) {
            continue;
        }
        // A quad of a one-texel texture is that texel's colour under the tint: on the software renderer it
        // goes as flat colour, which SDL fills many times faster than it scales a one-texel copy.
        const bool solid = _wholePixels && item.indexCount == 0 && item.texture != nullptr &&
                           item.texture->Width() == 1 && item.texture->Height() == 1;
        const Texture2D* texture = solid ? nullptr : item.texture;
        const Color texel = solid ? item.texture->GetPixel(0, 0) : Color{};
        // Opaque flat colour goes in calls of its own, which the device may draw without blending.
        bool opaque = texture == nullptr;
        for (std::uint32_t k = 0; k < item.vertexCount && opaque; ++k)
            opaque = _vertices[item.firstVertex + k].color.a * texel.a >= 1.0f;
        if ((texture != batchTexture || opaque != batchOpaque) && !_batchVertices.empty())
            Flush(batchTexture);
        batchTexture = texture;
        batchOpaque = opaque;
        const int base = static_cast<int>(_batchVertices.size());
        for (std::uint32_t k = 0; k < item.vertexCount; ++k) {
            Vertex2D v = _vertices[item.firstVertex + k];
            v.position = v.position + target.shift;
            if (solid)
                v.color = {v.color.r * texel.r, v.color.g * texel.g, v.color.b * texel.b,
                           v.color.a * texel.a};
            _batchVertices.push_back(v);
        }
        if (item.indexCount == 0) {
            if (solid)
                ClipSolidQuad(&_batchVertices[static_cast<std::size_t>(base)], target.width, target.height);
            _batchIndices.insert(_batchIndices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        } else {
            const int shift = base - static_cast<int>(item.firstVertex);
            for (std::uint32_t k = 0; k < item.indexCount; ++k)
                _batchIndices.push_back(_lineIndices[item.firstIndex + k] + shift);
        }
        if (target.onlyVisible)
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
