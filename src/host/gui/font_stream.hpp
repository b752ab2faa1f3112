// A face's file as SDL reads it for SDL_ttf, through a small cache of blocks: FreeType reads the face
// again for every glyph it renders, and through the C library each of those reads seeks the file anew.
#pragma once

#include <SDL_rwops.h>
#include <string>

namespace host {

class FontStream {
public:
    /// Blocks of this many bytes, this many kept (the least recently used one goes): a megabyte per face.
    static constexpr long long BlockSize = 16 * 1024;
    static constexpr int Blocks = 64;

    /// The file for reading, to be handed to TTF_OpenFontIndexRW with freesrc set (closing it frees the
    /// cache); null when it cannot be opened.
    static SDL_RWops* Open(const std::string& file);
};

} // namespace host
