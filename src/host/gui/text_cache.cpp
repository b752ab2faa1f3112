// The text cache's two generations: young strings that age out within frames, and kept ones.
#include "host/gui/text_cache.hpp"

#include <functional>

namespace host {

std::size_t TextCache::KeyHash::operator()(const KeyView& k) const {
    std::size_t h = std::hash<std::string_view>{}(k.text);
    // 64-bit arithmetic on every platform (size_t is 32 bits in the browser), folded at the end.
    const std::uint64_t extra =
        (static_cast<std::uint64_t>(k.size) << 33) ^ (static_cast<std::uint64_t>(k.wrap) << 3) ^
        (static_cast<std::uint64_t>(k.align) << 1) ^ static_cast<std::uint64_t>(k.bold);
    return static_cast<std::size_t>(h ^ (extra + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2)));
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
        Touch(it->second);
        return it->second->rendered;
    }
    ++_renders;
    _young.push_front({std::string(text), pixelSize, wrapWidth, packed, bold, lineAlign, {}, _frame});
    Entry& entry = _young.front();
    entry.rendered = _renderer.Render(text, pixelSize, bold, wrapWidth, color, lineAlign);
    _pixels += PixelsOf(entry.rendered);
    _index.emplace(entry.Key(), _young.begin());
    Trim(&entry);
    return entry.rendered;
}

void TextCache::Touch(List::iterator it) {
    Entry& entry = *it;
    const bool wasKept = entry.Kept();
    if (entry.lastFrame != _frame) {
        entry.lastFrame = _frame;
        if (!wasKept)
            ++entry.frames;
    }
    // A string used in enough frames moves from the young list to the front of the kept one.
    List& to = entry.Kept() ? _kept : _young;
    to.splice(to.begin(), wasKept ? _kept : _young, it);
}

void TextCache::NextFrame() {
    ++_frame;
    while (!_young.empty() && _young.back().lastFrame + YoungLifetime < _frame)
        Drop(_young, std::prev(_young.end()));
}

void TextCache::Drop(List& list, List::iterator it) {
    _index.erase(it->Key());
    _pixels -= PixelsOf(it->rendered);
    list.erase(it);
}

void TextCache::Trim(const Entry* newest) {
    // Young strings go before kept ones, the least recently used first; the newest entry always stays,
    // as the caller is about to draw it.
    while (Size() > _maxEntries || _pixels > _maxPixels || _young.size() > MaxYoung)
        if (!_young.empty() && &_young.back() != newest)
            Drop(_young, std::prev(_young.end()));
        else if (!_kept.empty())
            Drop(_kept, std::prev(_kept.end()));
        else
            break;
}

} // namespace host
