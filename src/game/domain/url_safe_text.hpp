// Bytes as text that survives links and chats: the URL-safe base64 alphabet (A–Z a–z 0–9 - _), no
// padding. Share codes and stored ghosts are written in it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class UrlSafeText {
public:
    static std::string Encode(std::span<const std::uint8_t> bytes);
    /// The bytes of text Encode wrote; nothing for a character outside the alphabet, a length no bytes
    /// give, or padding bits that are not zero. `badIndex` receives the place of a foreign character.
    static std::optional<std::vector<std::uint8_t>> Decode(std::string_view text,
                                                           std::size_t* badIndex = nullptr);
    /// The value of an alphabet character, -1 for any other.
    static int Value(char c);
};

} // namespace game
