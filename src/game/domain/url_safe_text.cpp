// URL-safe base64 without padding.
#include "game/domain/url_safe_text.hpp"

namespace game {

namespace {
// Converts bytes to text of 64 characters and back, six bits per character. Encode looks
// characters up in this table, and Decode maps them back through Value, so the order here and the
// ranges in Value must change together. Decode refuses malformed text instead of repairing it.
constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
}

// Gives -1 for anything outside the alphabet, including "=" and white space.
int UrlSafeText::Value(char c) {
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '-')
        return 62;
    if (c == '_')
        return 63;
    return -1;
}

std::string UrlSafeText::Encode(std::span<const std::uint8_t> bytes) {
    // Every three bytes are four characters, most significant bits first; a last one or two bytes are
    // two or three characters, their spare low bits zero.
    std::string out((bytes.size() * 4 + 2) / 3, '\0');
    char* next = out.data();
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t group =
            (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
        *next++ = Alphabet[group >> 18];
        *next++ = Alphabet[(group >> 12) & 63u];
        *next++ = Alphabet[(group >> 6) & 63u];
        *next++ = Alphabet[group & 63u];
    }
    if (i < bytes.size()) {
        const bool two = i + 1 < bytes.size();
        const std::uint32_t group =
            (std::uint32_t{bytes[i]} << 16) | (two ? std::uint32_t{bytes[i + 1]} << 8 : 0u);
        *next++ = Alphabet[group >> 18];
        *next++ = Alphabet[(group >> 12) & 63u];
        if (two)
            *next++ = Alphabet[(group >> 6) & 63u];
    }
    return out;
}

// badIndex is written only for a character outside the alphabet; a bad ending returns nullopt and
// leaves it untouched, which lets a caller tell the two apart.
std::optional<std::vector<std::uint8_t>> UrlSafeText::Decode(std::string_view text, std::size_t* badIndex) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() * 3 / 4 + 1);
    std::uint32_t buffer = 0;
    int bits = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int value = Value(text[i]);
        if (value < 0) {
            if (badIndex)
                *badIndex = i;
            return std::nullopt;
        }
        // At most 6 bits wait from earlier characters, so 12 are in use after the shift, and the
        // mask drops only bits already written out.
        buffer = ((buffer << 6) | static_cast<std::uint32_t>(value)) & 0xFFFFu;
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes.push_back(static_cast<std::uint8_t>(buffer >> bits));
        }
    }
    // Six bits left over mean a lone last character, too little for a byte. Spare bits must be
    // zero so that each byte sequence has one spelling: "QQ" decodes to 0x41, while "QR" is
    // refused.
    if (bits >= 6 || (buffer & ((1u << bits) - 1)) != 0)
        return std::nullopt;
    return bytes;
}

} // namespace game
