// The share codes' and stored ghosts' text form: base64's URL-safe alphabet without padding.
#include "game/domain/url_safe_text.hpp"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Takes the characters without a terminator, so "f" is exactly one byte.
std::vector<std::uint8_t> BytesOf(std::string_view text) {
    return {text.begin(), text.end()};
}

// One, two and three bytes give two, three and four characters. Each pair is checked in both
// directions.
TEST(UrlSafeText, EncodesEachLengthOfLastGroupAndTheTwoUrlSafeCharacters) {
    const std::vector<std::pair<std::vector<std::uint8_t>, std::string>> cases = {
        {{}, ""},
        {BytesOf("f"), "Zg"},
        {BytesOf("fo"), "Zm8"},
        {BytesOf("foo"), "Zm9v"},
        {BytesOf("foob"), "Zm9vYg"},
        {BytesOf("fooba"), "Zm9vYmE"},
        {BytesOf("foobar"), "Zm9vYmFy"},
        {{0xFB, 0xFF, 0xBF}, "-_-_"},
        {{0xFF}, "_w"},
        {{0xFF, 0xFF}, "__8"},
    };
    for (const auto& [bytes, text] : cases) {
        EXPECT_EQ(game::UrlSafeText::Encode(bytes), text) << text;
        EXPECT_EQ(game::UrlSafeText::Decode(text), bytes) << text;
    }
}

TEST(UrlSafeText, EveryByteValueAtEveryPlaceReadsBack) {
    std::vector<std::uint8_t> bytes;
    for (int i = 0; i < 770; ++i) {
        const std::string text = game::UrlSafeText::Encode(bytes);
        // This is 4n/3 rounded up, as there is no padding: 1 byte gives 6/3 = 2 characters, 2
        // bytes 10/3 = 3 and 3 bytes 14/3 = 4.
        EXPECT_EQ(text.size(), (bytes.size() * 4 + 2) / 3);
        ASSERT_EQ(game::UrlSafeText::Decode(text), bytes) << bytes.size() << " bytes";
        // Since 37 is odd, the first 256 bytes hold each value once; i / 256 then shifts the
        // sequence by one for the next 256.
        bytes.push_back(static_cast<std::uint8_t>(i * 37 + i / 256));
    }
}

} // namespace
