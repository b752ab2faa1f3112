// UTF-8 decoding, encoding and checking for every text the game reads or draws; hostile bytes never stop
// the game.
#pragma once

#include <string>
#include <string_view>

namespace host {

/// Malformed or overlong sequences, surrogates and values past U+10FFFF each decode to U+FFFD.
std::u32string DecodeUtf8(std::string_view text);
void AppendUtf8(std::string& out, char32_t ch);

/// Length of the well-formed UTF-8 sequence starting at text[pos] (a lead byte of 0x80 or more), or 0:
/// overlong forms, surrogates and code points past U+10FFFF are not UTF-8.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t pos);
/// True when the whole text is well-formed UTF-8.
bool IsUtf8(std::string_view text);

} // namespace host
