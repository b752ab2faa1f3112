// Line breaking, word wrap and rendering of UTF-8 text into textures through SDL_ttf.
#include "host/gui/text_renderer.hpp"

#include "host/text/utf8.hpp"

#include <SDL.h>
#include <algorithm>
#include <string>
#include <vector>

namespace host {

namespace {

// One character to draw; the advance stays 0 if its face gives no font at this size.
struct Glyph {
    char32_t ch = 0;
    int face = 0;
    int advance = 0;
};

// A half-open range of glyph indices; begin equal to end is a blank line.
struct Line {
    std::size_t begin = 0;
    std::size_t end = 0;
};

// The ideographic space counts too, but a no-break space does not, so it never offers a break.
bool IsSpace(char32_t ch) {
    return ch == U' ' || ch == U'\u3000';
}

// Characters that allow a line break beside them without a space, subject to the punctuation rules
// below.
bool IsWide(char32_t ch) {
    return (ch >= 0x2000 && ch <= 0x2BFF) || (ch >= 0x2E80 && ch <= 0x9FFF) ||
           (ch >= 0xF900 && ch <= 0xFAFF) || (ch >= 0xFE30 && ch <= 0xFE4F) ||
           (ch >= 0xFF00 && ch <= 0xFFEF) || ch >= 0x20000;
}

// Marks that must stay on the line of the text they follow. Letters also uses this list, to leave
// them out of its count.
bool NoBreakBefore(char32_t ch) {
    static constexpr std::u32string_view Closing = U"，。、：；！？）】」』”’》〉…·,.:;!?)]}%°";
    return Closing.find(ch) != std::u32string_view::npos;
}

bool NoBreakAfter(char32_t ch) {
    static constexpr std::u32string_view Opening = U"（【「『“‘《〈([{";
    return Opening.find(ch) != std::u32string_view::npos;
}

/// Whether a new line may start at b when a precedes it.
bool CanBreakBetween(char32_t a, char32_t b) {
    // Tested before the space rule for a, so in a run of spaces the only break is after the last
    // one. Spaces thus stay at a line's end, where they are trimmed.
    if (IsSpace(b))
        return false;
    if (IsSpace(a))
        return true;
    if (NoBreakBefore(b) || NoBreakAfter(a))
        return false;
    // Two narrow characters, such as Latin letters or digits, hold together as a word.
    return IsWide(a) || IsWide(b);
}

std::size_t SkipSpaces(const std::vector<Glyph>& g, std::size_t i, std::size_t end) {
    while (i < end && IsSpace(g[i].ch))
        ++i;
    return i;
}

// Stops at begin, so a line of nothing but spaces becomes an empty range.
std::size_t TrimSpaces(const std::vector<Glyph>& g, std::size_t begin, std::size_t end) {
    while (end > begin && IsSpace(g[end - 1].ch))
        --end;
    return end;
}

/// Characters of a line that are not spaces or punctuation.
int Letters(const std::vector<Glyph>& g, std::size_t begin, std::size_t end) {
    int n = 0;
    for (std::size_t i = begin; i < end; ++i)
        n += IsSpace(g[i].ch) || NoBreakBefore(g[i].ch) || NoBreakAfter(g[i].ch) ? 0 : 1;
    return n;
}

// Sums plain advances without kerning, the same measure WrapParagraph breaks by.
int Width(const std::vector<Glyph>& g, std::size_t begin, std::size_t end) {
    int x = 0;
    for (std::size_t i = begin; i < end; ++i)
        x += g[i].advance;
    return x;
}

/// A wrapped paragraph whose last line would hold one or two characters and a mark ("整。") takes a few
/// characters down from the line before, at its latest break that leaves both lines three or more.
void AvoidShortLastLine(const std::vector<Glyph>& g, std::vector<Line>& lines, std::size_t first,
                        int wrapWidth) {
    constexpr int Fewest = 3;
    // Lines before first belong to earlier paragraphs, so at least two are needed from this one.
    if (lines.size() < first + 2)
        return;
    Line& before = lines[lines.size() - 2];
    Line& last = lines.back();
    if (Letters(g, last.begin, last.end) >= Fewest)
        return;
    // Moves the break back one glyph at a time. For 一二三四五六 followed by 七。 the last line has one
    // letter; breaks after 六 and 五 give it one and two, and the break after 四 gives three, leaving
    // four above.
    for (std::size_t p = before.end; p > before.begin + 1; --p) {
        if (!CanBreakBetween(g[p - 1].ch, g[p].ch))
            continue;
        const std::size_t start = SkipSpaces(g, p, last.end);
        if (Width(g, start, last.end) > wrapWidth)
            return; // earlier breaks move even more down
        const std::size_t end = TrimSpaces(g, before.begin, p);
        if (Letters(g, start, last.end) >= Fewest && Letters(g, before.begin, end) >= Fewest) {
            before.end = end;
            last.begin = start;
            return;
        }
    }
}

// Fills lines greedily, cutting at the latest allowed break before the glyph that does not fit. An
// empty paragraph still yields one blank line, so consecutive line feeds keep their height.
void WrapParagraph(const std::vector<Glyph>& g, std::size_t begin, std::size_t end, int wrapWidth,
                   std::vector<Line>& out) {
    if (wrapWidth <= 0) {
        out.push_back({begin, end});
        return;
    }
    const std::size_t first = out.size();
    std::size_t start = begin;
    while (true) {
        int x = 0;
        std::size_t lastBreak = start;
        std::size_t i = start;
        for (; i < end; ++i) {
            if (i > start && CanBreakBetween(g[i - 1].ch, g[i].ch))
                lastBreak = i;
            // The first glyph is always taken, even if wider than the line, so each pass advances
            // and the loop ends. Spaces may overhang, as they are trimmed. With advances of 10 and
            // a width of 50, "hello world" overflows at w and breaks there, leaving "hello" on the
            // first line.
            if (i > start && !IsSpace(g[i].ch) && x + g[i].advance > wrapWidth)
                break;
            x += g[i].advance;
        }
        if (i >= end) {
            out.push_back({start, TrimSpaces(g, start, end)});
            AvoidShortLastLine(g, out, first, wrapWidth);
            return;
        }
        // With no break found since start, the word is cut right before the glyph that overflowed.
        const std::size_t cut = lastBreak > start ? lastBreak : i;
        out.push_back({start, TrimSpaces(g, start, cut)});
        start = SkipSpaces(g, cut, end);
        if (start >= end)
            return;
    }
}

// Holds a surface that Render must free; x starts at the line's left edge and is shifted later for
// alignment.
struct Run {
    SDL_Surface* surface = nullptr;
    int x = 0;
    int y = 0; // top of the surface inside its line
};

} // namespace

// Decodes the text into glyphs with a face each, breaks them into lines, renders runs of one face
// to surfaces, then copies those into a single texture. The block's width comes from the rendered
// surfaces, not from the advances used for wrapping, so kerning can make the two differ slightly.
RenderedText TextRenderer::Render(std::string_view utf8, int pixelSize, bool bold, int wrapWidth, Color color,
                                  LineAlign lineAlign) {
    RenderedText result;
    pixelSize = std::clamp(pixelSize, 1, 512);
    const int primary = _fonts.PrimaryFace(bold);
    TTF_Font* primaryFont = _fonts.Font(primary, pixelSize);
    // Without a primary font there are no line metrics, so the result stays empty with zero lines.
    if (primaryFont == nullptr)
        return result;
    // Line height and baseline come from the primary face alone, so lines stay evenly spaced
    // whichever faces their characters use.
    const int lineSkip = TTF_FontLineSkip(primaryFont);
    const int ascent = TTF_FontAscent(primaryFont);

    std::vector<Glyph> glyphs;
    std::vector<std::size_t> breaks; // indices of line feeds
    for (char32_t ch : DecodeUtf8(utf8)) {
        if (ch == U'\t')
            ch = U' ';
        if (ch == U'\n') {
            // The line feed itself is not stored, so the index is that of the next paragraph's
            // first glyph: "a\nb" gives glyphs a and b with a break at 1.
            breaks.push_back(glyphs.size());
            continue;
        }
        // Carriage returns go here too, so a CR LF pair makes one break.
        if (ch < 0x20 || ch == 0x7F || (ch >= 0x80 && ch < 0xA0))
            continue;
        Glyph g{ch, _fonts.FaceFor(ch, bold), 0};
        if (TTF_Font* font = _fonts.Font(g.face, pixelSize))
            TTF_GlyphMetrics32(font, static_cast<Uint32>(ch), nullptr, nullptr, nullptr, nullptr, &g.advance);
        glyphs.push_back(g);
    }
    std::vector<Line> lines;
    std::size_t paragraph = 0;
    for (std::size_t b : breaks) {
        WrapParagraph(glyphs, paragraph, b, wrapWidth, lines);
        paragraph = b;
    }
    // The text after the last line feed, or all of it when there is none; text ending in a line
    // feed gains a blank last line.
    WrapParagraph(glyphs, paragraph, glyphs.size(), wrapWidth, lines);

    // Render every run of one face as one piece so the face's own kerning applies inside it.
    std::vector<std::vector<Run>> rendered(lines.size());
    std::vector<int> lineWidths(lines.size(), 0);
    std::string piece;
    int width = 0;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        int x = 0;
        for (std::size_t i = lines[l].begin; i < lines[l].end;) {
            std::size_t j = i;
            piece.clear();
            while (j < lines[l].end && glyphs[j].face == glyphs[i].face)
                AppendUtf8(piece, glyphs[j++].ch);
            TTF_Font* font = _fonts.Font(glyphs[i].face, pixelSize);
            SDL_Surface* s =
                font != nullptr ? TTF_RenderUTF8_Blended(font, piece.c_str(), {255, 255, 255, 255}) : nullptr;
            // A run that fails to render is left out and takes no width.
            if (s != nullptr) {
                // Faces differ in ascent; runs share the line's baseline.
                rendered[l].push_back({s, x, ascent - TTF_FontAscent(font)});
                x += s->w;
            }
            i = j;
        }
        lineWidths[l] = x;
        width = std::max(width, x);
    }
    if (lineAlign != LineAlign::Left)
        for (std::size_t l = 0; l < lines.size(); ++l) {
            const int spare = width - lineWidths[l];
            const int shift = lineAlign == LineAlign::Center ? spare / 2 : spare;
            for (Run& run : rendered[l])
                run.x += shift;
        }
    result.width = width;
    result.lines = static_cast<int>(lines.size());
    result.lineTexts.resize(lines.size());
    for (std::size_t l = 0; l < lines.size(); ++l)
        for (std::size_t i = lines[l].begin; i < lines[l].end; ++i)
            AppendUtf8(result.lineTexts[l], glyphs[i].ch);
    result.height = result.lines * lineSkip;

    bool ink = false;
    // Blank text has no width and gets no texture, though its line count and height are still
    // reported.
    if (width > 0 && result.height > 0) {
        auto texture = std::make_shared<Texture2D>(width, result.height, "GuiText");
        texture->SetFilter(FilterMode::Point);
        auto pixels = texture->Pixels();
        const int h = result.height;
        const std::uint8_t rgba[4] = {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
        for (std::size_t l = 0; l < rendered.size(); ++l) {
            const int lineTop = static_cast<int>(l) * lineSkip;
            for (const Run& run : rendered[l]) {
                SDL_Surface* s = run.surface;
                // The copy below reads 32-bit pixels with alpha in the top byte, so other formats
                // are skipped.
                if (s->format->format != SDL_PIXELFORMAT_ARGB8888)
                    continue;
                for (int sy = 0; sy < s->h; ++sy) {
                    const int y = lineTop + run.y + sy;
                    // A face with a greater ascent than the primary starts above its line, so on
                    // the first line y can be negative; skipping such rows keeps writes inside the
                    // texture.
                    if (y < 0 || y >= h)
                        continue;
                    const auto* src = reinterpret_cast<const Uint32*>(
                        static_cast<const Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(sy) * s->pitch);
                    // Texture rows run bottom-up.
                    std::uint8_t* dst = &pixels[(static_cast<std::size_t>(h - 1 - y) * width) * 4];
                    for (int sx = 0; sx < s->w; ++sx) {
                        const int x = run.x + sx;
                        if (x >= width)
                            break;
                        // The glyphs were rendered white, so only alpha matters: it says how much
                        // of the pixel the glyph covers.
                        const unsigned coverage = src[sx] >> 24;
                        if (coverage == 0)
                            continue;
                        std::uint8_t* p = &dst[static_cast<std::size_t>(x) * 4];
                        p[0] = rgba[0];
                        p[1] = rgba[1];
                        p[2] = rgba[2];
                        // Scales coverage by the colour's alpha, rounding to nearest: 128 with
                        // alpha 127 gives 16383 / 255, so 64. Taking the maximum keeps the
                        // stronger value where neighbouring runs overlap.
                        p[3] = std::max(p[3], static_cast<std::uint8_t>((coverage * rgba[3] + 127) / 255));
                        ink = true;
                    }
                }
            }
        }
        texture->Apply();
        // Text of only spaces can have width but no covered pixel; its texture is then dropped.
        if (ink)
            result.texture = std::move(texture);
    }
    // Render owns the surfaces, and there is no return between their creation and this loop.
    for (auto& line : rendered)
        for (Run& run : line)
            SDL_FreeSurface(run.surface);
    return result;
}

} // namespace host
