// The GUI's font faces: the game's Chinese face in regular and bold, and per-character fallbacks,
// found by the platform and opened with SDL_ttf at real pixel sizes.
#pragma once

#include "host/gui/font_files.hpp"

#include <SDL_ttf.h>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace host {

class FontSet {
public:
    static constexpr const char* Family = "Noto Sans CJK SC";
    static constexpr const char* Package = "fonts-noto-cjk";

    /// Finds and opens the game's faces; null with a message naming the package when they are missing.
    static std::unique_ptr<FontSet> Open(std::string& error);
    ~FontSet();
    FontSet(const FontSet&) = delete;
    FontSet& operator=(const FontSet&) = delete;

    /// The face that draws this character: the game's face when it has the glyph, else the first
    /// installed face fontconfig offers for it. Faces are small integers valid for this set's life.
    int FaceFor(char32_t ch, bool bold);
    /// The face set to a pixel size (opened on first use); null only when the file cannot be opened.
    /// Each face is opened once and its size set before each use, so a font is only good until the
    /// next call for the same face.
    TTF_Font* Font(int face, int pixelSize);
    /// Whether the face really has a glyph for the character (not the missing-glyph box).
    bool Provides(int face, char32_t ch);
    int PrimaryFace(bool bold) const { return bold ? 1 : 0; }
    const std::string& FaceFile(int face) const { return _faces[static_cast<std::size_t>(face)].file; }

private:
    // One open font per face whatever the sizes: a face of the CJK collection holds megabytes of
    // tables, which a font opened per size would repeat.
    struct Face {
        std::string file;
        int index = 0;
        TTF_Font* font = nullptr;
        bool opened = false; // tried; font stays null when the file cannot be opened
        int size = 0;        // the pixel size font is set to
    };
    /// The face's font at whatever size it was last set to; for what does not depend on the size.
    TTF_Font* Opened(int face, int pixelSize);
    FontSet() = default;
    /// Opens the two faces and checks that they hold the game's family (and, with `checkStyles`, that
    /// they are the regular and the bold face); null with the message otherwise.
    static std::unique_ptr<FontSet> Open(const FontFile& regular, const FontFile& bold, bool checkStyles,
                                         std::string& error);
    static std::string MissingText();
    int AddFace(const std::string& file, int index);
    int FindFallback(char32_t ch, bool bold);

    std::vector<Face> _faces; // 0 regular, 1 bold, then fallbacks in the order first needed
    std::unordered_map<std::uint64_t, int> _fallbacks; // ch << 1 | bold
    bool _ttfStarted = false;
};

} // namespace host
