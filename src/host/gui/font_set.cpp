// Finding the game's faces and opening them at pixel sizes, with fallbacks per run.
#include "host/gui/font_set.hpp"

#include "host/gui/font_files.hpp"
#include "host/gui/font_stream.hpp"

#include <algorithm>
#include <optional>

namespace host {

namespace {

constexpr int ProbeSize = 16;

} // namespace

std::unique_ptr<FontSet> FontSet::Open(std::string& error) {
    // Where the package puts the faces they open at once; only when they are not there, or not the
    // game's faces, does the font configuration (milliseconds to start) say where they are.
    const auto knownRegular = KnownGameFace(false);
    const auto knownBold = KnownGameFace(true);
    if (knownRegular && knownBold)
        if (auto set = Open(*knownRegular, *knownBold, true, error))
            return set;
    const auto regular = FindGameFace(Family, false);
    const auto bold = FindGameFace(Family, true);
    if (!regular || !bold) {
        error = MissingText();
        return nullptr;
    }
    return Open(*regular, *bold, false, error);
}

std::string FontSet::MissingText() {
    return std::string("The game's Chinese font \"") + Family +
           "\" (regular and bold) is not installed; install the Debian package " + Package + ".";
}

std::unique_ptr<FontSet> FontSet::Open(const FontFile& regular, const FontFile& bold, bool checkStyles,
                                       std::string& error) {
    std::unique_ptr<FontSet> set(new FontSet());
    if (TTF_Init() != 0) {
        error = std::string("SDL_ttf cannot start: ") + TTF_GetError();
        return nullptr;
    }
    set->_ttfStarted = true;
    set->AddFace(regular.file, regular.index);
    set->AddFace(bold.file, bold.index);
    for (int face = 0; face < 2; ++face) {
        TTF_Font* font = set->Font(face, ProbeSize);
        const char* name = font != nullptr ? TTF_FontFaceFamilyName(font) : nullptr;
        if (name == nullptr || std::string(name) != Family) {
            error = MissingText() + " (" + set->FaceFile(face) + " does not hold it)";
            return nullptr;
        }
        // Found by place rather than by weight: the bold face must really be the bold one.
        const char* style = font != nullptr ? TTF_FontFaceStyleName(font) : nullptr;
        if (checkStyles && (style == nullptr || std::string(style) != (face == 0 ? "Regular" : "Bold"))) {
            error = MissingText() + " (" + set->FaceFile(face) + " holds another weight)";
            return nullptr;
        }
    }
    return set;
}

FontSet::~FontSet() {
    for (Face& face : _faces)
        if (face.font != nullptr)
            TTF_CloseFont(face.font);
    if (_ttfStarted)
        TTF_Quit();
}

int FontSet::AddFace(const std::string& file, int index) {
    for (std::size_t i = 0; i < _faces.size(); ++i)
        if (_faces[i].file == file && _faces[i].index == index)
            return static_cast<int>(i);
    _faces.push_back({file, index});
    return static_cast<int>(_faces.size() - 1);
}

TTF_Font* FontSet::Opened(int face, int pixelSize) {
    if (face < 0 || static_cast<std::size_t>(face) >= _faces.size())
        return nullptr;
    Face& f = _faces[static_cast<std::size_t>(face)];
    if (!f.opened) {
        f.opened = true;
        // At the default 72 dpi a point is a pixel, so the size asked for is the em size on screen.
        // Through a cache of the file's blocks: each glyph rendered reads the face again.
        if (SDL_RWops* stream = FontStream::Open(f.file))
            f.font = TTF_OpenFontIndexRW(stream, 1, pixelSize, f.index);
        if (f.font != nullptr)
            TTF_SetFontHinting(f.font, TTF_HINTING_LIGHT);
        f.size = pixelSize;
    }
    return f.font;
}

TTF_Font* FontSet::Font(int face, int pixelSize) {
    pixelSize = std::max(pixelSize, 1);
    TTF_Font* font = Opened(face, pixelSize);
    if (font == nullptr)
        return nullptr;
    Face& f = _faces[static_cast<std::size_t>(face)];
    if (f.size != pixelSize) {
        if (TTF_SetFontSize(font, pixelSize) != 0)
            return nullptr;
        f.size = pixelSize;
    }
    return font;
}

bool FontSet::Provides(int face, char32_t ch) {
    // Whether a face has a glyph does not depend on its size.
    TTF_Font* font = Opened(face, ProbeSize);
    return font != nullptr && TTF_GlyphIsProvided32(font, static_cast<Uint32>(ch)) != 0;
}

int FontSet::FaceFor(char32_t ch, bool bold) {
    const int primary = PrimaryFace(bold);
    if (Provides(primary, ch))
        return primary;
    const std::uint64_t key = (static_cast<std::uint64_t>(ch) << 1) | (bold ? 1u : 0u);
    if (auto it = _fallbacks.find(key); it != _fallbacks.end())
        return it->second;
    const int face = FindFallback(ch, bold);
    _fallbacks.emplace(key, face);
    return face;
}

int FontSet::FindFallback(char32_t ch, bool bold) {
    // With no face for it anywhere the game's face draws its missing-glyph box: better than nothing.
    for (const FontFile& candidate : FindFallbackFaces(ch, bold)) {
        const int face = AddFace(candidate.file, candidate.index);
        if (Provides(face, ch))
            return face;
    }
    return PrimaryFace(bold);
}

} // namespace host
