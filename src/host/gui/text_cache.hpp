// Rendered strings kept between GUI passes, so a screen that does not change renders no text, while
// text that changes every frame (a live readout) leaves nothing behind.
#pragma once

#include "host/gui/text_renderer.hpp"

#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>

namespace host {

/// Keyed by text, pixel size, weight, wrap width, colour and line alignment.
///
/// A string starts young. Young strings not used during the last YoungLifetime frames are dropped at the
/// next frame, and at most MaxYoung of them are held; a string used in KeepAfterFrames distinct frames
/// is kept. Once either bound (entries, texels) is passed, the least recently used young strings go
/// first, then the least recently used kept ones. Frames are counted by NextFrame; without it every
/// string stays young.
class TextCache {
public:
    static constexpr std::size_t DefaultMaxEntries = 2048;
    static constexpr std::size_t DefaultMaxPixels = 8u << 20; // 32 MB of RGBA
    static constexpr std::size_t MaxYoung = 256;
    static constexpr std::uint64_t YoungLifetime = 2;
    static constexpr int KeepAfterFrames = 8;

    explicit TextCache(FontSet& fonts, std::size_t maxEntries = DefaultMaxEntries,
                       std::size_t maxPixels = DefaultMaxPixels)
        : _renderer(fonts), _maxEntries(maxEntries), _maxPixels(maxPixels) {}

    /// The rendered text; valid until the next call. wrapWidth 0 means no wrapping.
    const RenderedText& Get(std::string_view text, int pixelSize, bool bold, int wrapWidth, Color color = {},
                            LineAlign lineAlign = LineAlign::Left);
    /// Starts the next GUI frame and drops the young strings that went unused.
    void NextFrame();

    /// Strings held, young and kept.
    std::size_t Size() const { return _kept.size() + _young.size(); }
    std::size_t KeptCount() const { return _kept.size(); }
    /// Texels of all strings held.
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
        std::uint64_t lastFrame = 0;
        int frames = 1; // distinct frames it was used in, up to KeepAfterFrames
        bool Kept() const { return frames >= KeepAfterFrames; }
        KeyView Key() const { return {text, size, wrap, color, bold, align}; }
    };
    using List = std::list<Entry>;

    static std::size_t PixelsOf(const RenderedText& r) {
        return r.texture ? static_cast<std::size_t>(r.texture->Width()) * r.texture->Height() : 0;
    }
    void Touch(List::iterator it);
    void Drop(List& list, List::iterator it);
    void Trim(const Entry* newest);

    TextRenderer _renderer;
    // Both most recently used first; map keys view the strings held here. Splicing between the lists
    // keeps the map's iterators valid.
    List _kept;
    List _young;
    std::unordered_map<KeyView, List::iterator, KeyHash> _index;
    std::size_t _maxEntries;
    std::size_t _maxPixels;
    std::size_t _pixels = 0;
    std::size_t _renders = 0;
    std::uint64_t _frame = 0;
};

} // namespace host
