#include "host/gui/text_cache.hpp"

#include <functional>

namespace host {

std::size_t TextCache::KeyHash::operator()(const KeyView& k) const {
    std::size_t h = std::hash<std::string_view>{}(k.text);
    const std::size_t extra = (static_cast<std::size_t>(k.size) << 33) ^
                              (static_cast<std::size_t>(k.wrap) << 3) ^
                              (static_cast<std::size_t>(k.align) << 1) ^ static_cast<std::size_t>(k.bold);
    return h ^ (extra + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2));
}

namespace {
std::uint32_t Pack(Color c) {
    return static_cast<std::uint32_t>(ToByte(c.r)) | static_cast<std::uint32_t>(ToByte(c.g)) << 8 |
           static_cast<std::uint32_t>(ToByte(c.b)) << 16 | static_cast<std::uint32_t>(ToByte(c.a)) << 24;
}
} // namespace

const RenderedText& TextCache::Get(std::string_view text, int pixelSize, bool bold, int wrapWidth,
                                   Color color, LineAlign lineAlign) {
    const std::uint32_t packed = Pack(color);
    const KeyView key{text, pixelSize, wrapWidth, packed, bold, lineAlign};
    if (auto it = _index.find(key); it != _index.end()) {
        _entries.splice(_entries.begin(), _entries, it->second);
        return it->second->rendered;
    }
    ++_renders;
    _entries.push_front({std::string(text), pixelSize, wrapWidth, packed, bold, lineAlign, {}});
    Entry& entry = _entries.front();
    entry.rendered = _renderer.Render(text, pixelSize, bold, wrapWidth, color, lineAlign);
    _pixels += PixelsOf(entry.rendered);
    _index.emplace(KeyView{entry.text, pixelSize, wrapWidth, packed, bold, lineAlign}, _entries.begin());
    Trim();
    return entry.rendered;
}

void TextCache::Trim() {
    // The newest entry always stays: the caller is about to draw it.
    while (_entries.size() > 1 && (_entries.size() > _maxEntries || _pixels > _maxPixels)) {
        Entry& old = _entries.back();
        _index.erase(KeyView{old.text, old.size, old.wrap, old.color, old.bold, old.align});
        _pixels -= PixelsOf(old.rendered);
        _entries.pop_back();
    }
}

} // namespace host
