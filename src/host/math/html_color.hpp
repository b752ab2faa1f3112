// Colours written as HTML colour texts (#RRGGBB and friends), as the game's GUI palettes give them.
#pragma once

#include "host/math/color.hpp"

#include <optional>
#include <string_view>

namespace host {

/// Parses "#RGB", "#RGBA", "#RRGGBB" or "#RRGGBBAA" (hex digits in either case; a missing alpha is
/// opaque). Each channel is its byte / 255. Anything else, surrounding spaces included, gives nothing.
std::optional<Color> ParseHtmlColor(std::string_view text);

} // namespace host
