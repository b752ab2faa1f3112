// The desktop's faces through fontconfig: the game's family by weight, and fallbacks by character.
#include "host/gui/font_files.hpp"

#include <cstdlib>
#include <filesystem>
#include <fontconfig/fontconfig.h>
#include <system_error>

namespace host {

// Debian's fontconfig maps the family to the collection file with the Simplified Chinese face index;
// any other answer (a substitute family) means the font is not installed.
std::optional<FontFile> FindGameFace(const char* family, bool bold) {
    const int weight = bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR;
    if (!FcInit())
        return std::nullopt;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddInteger(pattern, FC_WEIGHT, weight);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (match == nullptr)
        return std::nullopt;
    std::optional<FontFile> found;
    FcChar8* gotFamily = nullptr;
    FcChar8* file = nullptr;
    int index = 0;
    int gotWeight = 0;
    bool familyMatches = false;
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &gotFamily) == FcResultMatch; ++i)
        if (std::string(reinterpret_cast<const char*>(gotFamily)) == family)
            familyMatches = true;
    if (familyMatches && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        FcPatternGetInteger(match, FC_WEIGHT, 0, &gotWeight);
        // Bold must come from the bold face: synthetic bold widens every advance.
        if (weight < FC_WEIGHT_BOLD || gotWeight >= FC_WEIGHT_BOLD)
            found = FontFile{reinterpret_cast<const char*>(file), index};
    }
    FcPatternDestroy(match);
    return found;
}

// Debian's fonts-noto-cjk: each collection holds JP, KR, SC, TC and HK in that order.
std::optional<FontFile> KnownGameFace(bool bold) {
    if (std::getenv("FONTCONFIG_FILE") != nullptr || std::getenv("FONTCONFIG_PATH") != nullptr)
        return std::nullopt;
    const char* file = bold ? "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc"
                            : "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        return std::nullopt;
    return FontFile{file, 2};
}

std::vector<FontFile> FindFallbackFaces(char32_t ch, bool bold) {
    std::vector<FontFile> faces;
    // The game's faces may have been opened without the font configuration: it starts here then.
    if (!FcInit())
        return faces;
    FcPattern* pattern = FcPatternCreate();
    FcCharSet* chars = FcCharSetCreate();
    FcCharSetAddChar(chars, static_cast<FcChar32>(ch));
    FcPatternAddCharSet(pattern, FC_CHARSET, chars);
    FcCharSetDestroy(chars);
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcFontSet* candidates = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
    FcPatternDestroy(pattern);
    if (candidates == nullptr)
        return faces;
    for (int i = 0; i < candidates->nfont; ++i) {
        FcPattern* font = candidates->fonts[i];
        FcCharSet* has = nullptr;
        FcChar8* file = nullptr;
        int index = 0;
        if (FcPatternGetCharSet(font, FC_CHARSET, 0, &has) != FcResultMatch ||
            !FcCharSetHasChar(has, static_cast<FcChar32>(ch)))
            continue;
        if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch)
            continue;
        FcPatternGetInteger(font, FC_INDEX, 0, &index);
        faces.push_back({reinterpret_cast<const char*>(file), index});
    }
    FcFontSetDestroy(candidates);
    return faces;
}

} // namespace host
