// Where the game's faces and the fallbacks for other characters are found on this platform.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace host {

struct FontFile {
    std::string file;
    int index = 0; // the face within a collection file
};

/// The file of the game's face in regular or bold; nullopt when it is not installed.
std::optional<FontFile> FindGameFace(const char* family, bool bold);

/// Where this platform's package of the game's face puts it, when that file is there, to be opened and
/// checked without asking the font configuration (which takes milliseconds to start); nullopt when there
/// is no such place or the font configuration was pointed elsewhere, whose answer then counts.
std::optional<FontFile> KnownGameFace(bool bold);

/// Installed faces that may draw `ch`, best first (the caller checks each for the glyph).
std::vector<FontFile> FindFallbackFaces(char32_t ch, bool bold);

} // namespace host
