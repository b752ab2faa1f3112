// Reading SDL's event queue into the game's input events, shared by every platform with an SDL window.
#pragma once

#include "host/input/input_event.hpp"
#include "host/math/rect.hpp"

#include <SDL.h>
#include <vector>

namespace host {

/// Appends the queued events; false once the player closed the game. The first finger's copies as
/// mouse events are dropped (the finger events carry the touch), and so are buttons other than the left.
bool PollSdlEvents(SDL_Window* window, SizeInt pixels, std::vector<InputEvent>& out);

} // namespace host
