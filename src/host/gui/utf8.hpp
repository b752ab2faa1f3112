// UTF-8 decoding and encoding for the GUI's text; hostile bytes never stop the game.
#pragma once

#include <string>
#include <string_view>

namespace host {

/// Malformed or overlong sequences, surrogates and values past U+10FFFF each decode to U+FFFD.
std::u32string DecodeUtf8(std::string_view text);
void AppendUtf8(std::string& out, char32_t ch);

} // namespace host
