// The browser build's faces: the subsets of the game's face that the page fetched before the game
// started; nothing else is installed there, so there are no fallbacks.
#include "host/gui/font_files.hpp"

#include <filesystem>
#include <system_error>

namespace host {

std::optional<FontFile> FindGameFace(const char*, bool bold) {
    const std::filesystem::path file = bold ? "/game/fonts/game-bold.otf" : "/game/fonts/game-regular.otf";
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        return std::nullopt;
    return FontFile{file.string(), 0};
}

std::optional<FontFile> KnownGameFace(bool) {
    return std::nullopt; // FindGameFace asks no font configuration here
}

std::vector<FontFile> FindFallbackFaces(char32_t, bool) {
    return {};
}

} // namespace host
