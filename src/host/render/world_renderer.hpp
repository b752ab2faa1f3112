// Draws a scene's world (sprites and polylines) through its main camera.
#pragma once

#include "host/render/render_device.hpp"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace host {

class Scene;
class Screen;

/// Drawing order: ascending sorting order; equal orders draw the farther object first (larger
/// world z, as the camera looks along +z); equal orders and depths draw in the renderers' creation
/// order. Renderers under an opaque sprite that covers the whole output are not drawn. Consecutive quads and
/// strips on the same texture go to the device as one call. Everything is in the device's real pixels; the
/// buffers are kept from frame to frame.
///
/// On a device that draws at whole pixels (the software renderer) the camera's offset is rounded to whole
/// pixels and every vertex to the pixel it lands on anyway, so a world that stands still looks the same
/// wherever the camera is. There, the longest run of renderers at the bottom of the drawing order that
/// looked exactly the same two frames running in the world's own pixels (same vertices relative to the
/// world, colours, textures and texture versions, same clear colour and size) is drawn once into kept
/// square tiles of the world, tile by tile as the camera reaches them, and each frame only copies the tiles
/// in view; everything above it is drawn as usual. Any change in that run (a zoom included) drops the tiles
/// that very frame, so they never show stale pixels and the picture is the one drawing everything would
/// give. A run too small to pay for the copies is not kept.
///
/// There too, a quad of a one-texel texture goes to the device as flat colour (the texel under the tint),
/// clipped to a pixel beyond the target, and opaque flat colour in calls of its own: the software renderer
/// fills those far faster than it scales a one-texel copy.
class WorldRenderer {
public:
    struct Stats {
        int drawCalls = 0;         // DrawGeometry calls
        int drawn = 0;             // renderers submitted (from the tiles or drawn)
        int culled = 0;            // renderers wholly off screen
        int hidden = 0;            // renderers under an opaque quad that covers the whole output
        int fromLayer = 0;         // renderers shown by copying kept tiles
        bool layerRedrawn = false; // the kept run was chosen anew this frame
        int tilesShown = 0;        // kept tiles copied to the output
        int tilesDrawn = 0;        // kept tiles drawn this frame
    };
    /// Kept tiles are this many pixels on a side.
    static constexpr int TileSize = 128;

    explicit WorldRenderer(RenderDevice& device) : _device(device) {}
    ~WorldRenderer();
    WorldRenderer(const WorldRenderer&) = delete;
    WorldRenderer& operator=(const WorldRenderer&) = delete;
    /// On by default; off draws everything every frame (for comparisons).
    void SetLayerEnabled(bool on) { _layerEnabled = on; }
    /// Clears to the main camera's colour and draws every visible renderer; without a camera it
    /// clears to black and draws nothing.
    void Render(Scene& scene, const Screen& screen) {
        Prepare(scene, screen);
        Draw();
    }
    /// The first half of Render: works out this frame's picture without drawing it. The scene may
    /// change before Draw; the picture stays the one prepared.
    void Prepare(Scene& scene, const Screen& screen);
    /// The second half of Render: draws the prepared picture.
    void Draw();
    /// Whether the prepared picture is the one prepared the frame before, pixel for pixel.
    bool SameAsLastFrame() const { return _sameAsLastFrame; }
    /// What the last Render did.
    const Stats& LastStats() const { return _stats; }
    /// Kept tiles currently held.
    std::size_t TileCount() const { return _tiles.size(); }

private:
    struct DrawItem {
        int order = 0;
        float depth = 0.0f;
        std::uint64_t sequence = 0;
        const Texture2D* texture = nullptr; // null: flat colour
        std::uint32_t firstVertex = 0;
        std::uint32_t vertexCount = 0;
        std::uint32_t firstIndex = 0; // into _lineIndices; quads use the fixed quad pattern
        std::uint32_t indexCount = 0;
        float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f; // bounding box, world pixels
        bool visible = false;
        float area = 0.0f; // on-screen part of the bounding box, pixels
    };
    /// What a run of drawn items looked like: enough to tell whether a later frame draws the same.
    struct Look {
        struct Item {
            std::uint64_t textureId = 0; // 0: flat colour
            std::uint64_t textureVersion = 0;
            std::uint32_t vertexCount = 0;
            std::uint32_t indexCount = 0;
        };
        std::vector<Item> items;
        std::vector<Vertex2D> vertices;
        std::vector<int> indices; // relative to each item's first vertex
        Color clear;
        SizeInt size;

        void Assign(const WorldRenderer& from, std::size_t count, Color clearColor, SizeInt outputSize);
        /// How many leading items of `from`'s sorted list look the same as here.
        std::size_t CommonPrefix(const WorldRenderer& from, Color clearColor, SizeInt outputSize) const;
    };
    struct Tile {
        RenderDevice::LayerId layer = 0;
        bool drawn = false;
        std::uint64_t lastShown = 0;
    };
    /// Which items a submission takes and where it puts them.
    struct Target {
        Vec2 shift;         // added to world pixels
        float width = 0.0f; // the target's size, pixels
        float height = 0.0f;
        bool onlyVisible = false; // the output: only items in view; a tile: items over it
    };

    /// What orders the items: the sorting order, then depth, then creation order.
    struct SortKey {
        int order = 0;
        float depth = 0.0f;
        std::uint64_t sequence = 0;
    };

    /// A key as two integers that sort the same way, and whose item it is.
    struct PackedKey {
        std::uint64_t high = 0;
        std::uint64_t low = 0;
        std::uint32_t index = 0;
    };

    /// Puts this frame's items in drawing order.
    void SortItems();
    /// Sorts _sortScratch with few comparisons where its runs and keys allow (a batch's quads are one long
    /// run); false, leaving it as it was, where they do not.
    bool SortByRuns();
    void Submit(std::size_t begin, std::size_t end, const Target& target);
    void Flush(const Texture2D* texture);
    /// Draws the sorted items, the bottom run through kept tiles where that pays.
    void DrawItems();
    bool WorthKeeping(std::size_t begin, std::size_t end, SizeInt size) const;
    /// Copies the tiles in view of the first `count` items, drawing those not yet drawn; false when the
    /// device fails.
    bool ShowTiles(std::size_t count, Color clear, SizeInt size);
    /// Forgets what the tiles show; `release` also lets their pixels go.
    void DropTiles(bool release);

    RenderDevice& _device;
    std::vector<DrawItem> _items;
    std::vector<DrawItem> _sortedItems;
    // The last sort: each item's key as listed, and the listed items in drawing order.
    std::vector<SortKey> _sortKeys;
    std::vector<std::uint32_t> _sortOrder;
    std::vector<PackedKey> _sortScratch;
    std::vector<PackedKey> _sortedKeys;
    std::vector<PackedKey> _mergedKeys;
    // [first, end) of each long run of rising creation order.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> _runs;
    std::vector<std::uint64_t> _bucketKeys;
    std::vector<std::uint32_t> _bucketStart;
    std::vector<std::uint32_t> _bucketOf;
    std::vector<Vertex2D> _vertices; // every renderer's vertices in world pixels (device pixels less _offset)
    std::vector<int> _lineIndices;   // strip triangles, indexing _vertices
    std::vector<Vertex2D> _batchVertices;
    std::vector<int> _batchIndices;
    // Textures of this frame's items, held until it is drawn.
    std::vector<std::shared_ptr<const Texture2D>> _textures;
    enum class Picture : std::uint8_t { Black, Clear, Items };
    Picture _picture = Picture::Black;
    Color _clear;
    SizeInt _size;
    std::size_t _common = 0; // leading items the same as the frame before
    bool _sameAsLastFrame = false;
    bool _drawnBefore = false;
    Vec2 _offset;              // world pixels to device pixels
    bool _wholePixels = false; // this frame's vertices are rounded to whole pixels
    Stats _stats;
    bool _layerEnabled = true;
    Look _previous;              // the whole of last frame's drawing
    std::size_t _lastCommon = 0; // how many items last frame shared with the one before
    // How many leading items of `_previous` the kept tiles hold; 0: none. Tiles are only ever drawn from
    // a frame's leading items and kept while later frames start the same, so those items are always the
    // first ones of the frame before.
    std::size_t _layerItems = 0;
    std::unordered_map<std::uint64_t, Tile> _tiles; // by column and row, see TileKey
    std::uint64_t _tileFrame = 0;
};

} // namespace host
