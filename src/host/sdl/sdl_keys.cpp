// The table from SDL key codes to the host's keys.
#include "host/sdl/sdl_keys.hpp"

#include <SDL.h>

namespace host {

// Maps letters and digits by arithmetic and the other supported keys one by one; any other code
// gives Key::Unknown.
Key KeyFromSdl(std::int32_t keycode) {
    // The offset works only while Key lists its letters consecutively, as SDL does: SDLK_c is 2
    // past SDLK_a and becomes Key::A + 2. Digits rely on the same order.
    if (keycode >= SDLK_a && keycode <= SDLK_z)
        return static_cast<Key>(static_cast<int>(Key::A) + (keycode - SDLK_a));
    if (keycode >= SDLK_0 && keycode <= SDLK_9)
        return static_cast<Key>(static_cast<int>(Key::Digit0) + (keycode - SDLK_0));
    switch (keycode) {
    case SDLK_ESCAPE:
        return Key::Escape;
    case SDLK_RETURN:
        return Key::Return;
    case SDLK_SPACE:
        return Key::Space;
    case SDLK_BACKSPACE:
        return Key::Backspace;
    case SDLK_TAB:
        return Key::Tab;
    case SDLK_LEFT:
        return Key::Left;
    case SDLK_RIGHT:
        return Key::Right;
    case SDLK_UP:
        return Key::Up;
    case SDLK_DOWN:
        return Key::Down;
    case SDLK_DELETE:
        return Key::Delete;
    default:
        return Key::Unknown;
    }
}

} // namespace host
