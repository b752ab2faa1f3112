// Rendered strings kept between GUI passes, so a screen that does not change renders no text.
#pragma once

#include "host/gui/text_renderer.hpp"

#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>

namespace host {

/// Keyed by text, pixel size, weight, wrap width, colour and line alignment. Least recently used entries go
/// first once either bound is passed.
class TextCache {
public:
    static constexpr std::size_t DefaultMaxEntries = 2048;
    static constexpr std::size_t DefaultMaxPixels = 8u << 20; // 32 MB of RGBA

    explicit TextCache(FontSet& fonts, std::size_t maxEntries = DefaultMaxEntries,
                       std::size_t maxPixels = DefaultMaxPixels)
        : _renderer(fonts), _maxEntries(maxEntries), _maxPixels(maxPixels) {}

    /// The rendered text; valid until the next call. wrapWidth 0 means no wrapping.
    const RenderedText& Get(std::string_view text, int pixelSize, bool bold, int wrapWidth, Color color = {},
                            LineAlign lineAlign = LineAlign::Left);

    std::size_t Size() const { return _entries.size(); }
    std::size_t Pixels() const { return _pixels; }
    /// How many strings were rendered (cache misses) since the cache was made.
    std::size_t RenderCount() const { return _renders; }

private:
    struct KeyView {
        std::string_view text;
        int size = 0;
        int wrap = 0;
        std::uint32_t color = 0;
        bool bold = false;
        LineAlign align = LineAlign::Left;
        bool operator==(const KeyView&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const KeyView& k) const;
    };
    struct Entry {
        std::string text;
        int size = 0;
        int wrap = 0;
        std::uint32_t color = 0;
        bool bold = false;
        LineAlign align = LineAlign::Left;
        RenderedText rendered;
    };
    using List = std::list<Entry>;

    static std::size_t PixelsOf(const RenderedText& r) {
        return r.texture ? static_cast<std::size_t>(r.texture->Width()) * r.texture->Height() : 0;
    }
    void Trim();

    TextRenderer _renderer;
    List _entries; // most recently used first; map keys view the strings held here
    std::unordered_map<KeyView, List::iterator, KeyHash> _index;
    std::size_t _maxEntries;
    std::size_t _maxPixels;
    std::size_t _pixels = 0;
    std::size_t _renders = 0;
};

} // namespace host
