// Parsing #RGB, #RGBA, #RRGGBB and #RRGGBBAA colour texts.
#include "host/math/html_color.hpp"

namespace host {

namespace {

// Turns a # colour text into four float channels. The number of digits decides whether a channel
// takes one or two of them. A character that is not a hex digit comes back as -1 and rejects the
// whole text.
int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

std::optional<Color> ParseHtmlColor(std::string_view text) {
    if (text.empty() || text[0] != '#')
        return std::nullopt;
    const std::string_view digits = text.substr(1);
    const std::size_t n = digits.size();
    if (n != 3 && n != 4 && n != 6 && n != 8)
        return std::nullopt;
    // Short forms repeat each digit: #F80 is #FF8800.
    const std::size_t width = n <= 4 ? 1 : 2;
    // Alpha keeps this 1 when the text gives only three channels.
    float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (std::size_t i = 0; i * width < n; ++i) {
        int value = 0;
        for (std::size_t k = 0; k < 2; ++k) {
            // With width 1 both passes read the same digit, so 8 gives 8 * 16 + 8 = 136.
            const int d = HexDigit(digits[i * width + (width == 2 ? k : 0)]);
            if (d < 0)
                return std::nullopt;
            value = value * 16 + d;
        }
        channels[i] = static_cast<float>(value) / 255.0f;
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

} // namespace host
