// The system clipboard through SDL.
#include "host/clipboard/clipboard.hpp"

#include <SDL.h>
#include <memory>

namespace host {

bool SystemClipboard::SetText(std::string_view text) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return false;
    const std::string copy(text); // SDL wants the text ended by a zero
    return SDL_SetClipboardText(copy.c_str()) == 0;
}

std::optional<std::string> SystemClipboard::Text() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || SDL_HasClipboardText() != SDL_TRUE)
        return std::nullopt;
    const std::unique_ptr<char, void (*)(void*)> text(SDL_GetClipboardText(), SDL_free);
    if (!text || text.get()[0] == '\0')
        return std::nullopt;
    return std::string(text.get());
}

} // namespace host
