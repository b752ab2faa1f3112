// Lays out UTF-8 text in lines (explicit breaks and word wrap) and renders it into a texture,
// switching face per run of characters so that every character is drawn by a face that has it.
#pragma once

#include "host/gui/font_set.hpp"
#include "host/math/color.hpp"
#include "host/render/texture2d.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace host {

/// Text rendered in its colour on transparent, drawn untinted: the software renderer blends an
/// untinted texture an order of magnitude faster than a tinted one.
struct RenderedText {
    std::shared_ptr<Texture2D> texture; // null when nothing has ink (empty text, only spaces)
    int width = 0;                      // pixels, the widest line
    int height = 0;                     // pixels, lines x line height
    int lines = 0;
    std::vector<std::string> lineTexts; // each line's characters, spaces at the breaks trimmed
};

/// Where each line sits across the block's width (the widest line fills it).
enum class LineAlign : std::uint8_t { Left, Center, Right };

class TextRenderer {
public:
    explicit TextRenderer(FontSet& fonts) : _fonts(fonts) {}
    /// wrapWidth > 0 breaks lines to fit it: between words, and between Chinese characters except
    /// before closing or after opening punctuation. A word wider than the line breaks anywhere. A last
    /// line that would hold only one or two characters and punctuation takes more from the line before.
    /// Invalid UTF-8 draws U+FFFD; control characters other than line feeds are dropped.
    /// Shorter lines are placed by lineAlign, on whole pixels.
    RenderedText Render(std::string_view utf8, int pixelSize, bool bold, int wrapWidth, Color color = {},
                        LineAlign lineAlign = LineAlign::Left);

private:
    FontSet& _fonts;
};

} // namespace host
