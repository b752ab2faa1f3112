// Maps SDL key codes to the host's keys.
#pragma once

#include "host/input/input_event.hpp"

#include <cstdint>

namespace host {

Key KeyFromSdl(std::int32_t keycode);

} // namespace host
