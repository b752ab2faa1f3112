// UTF-8 decoding and checking: hostile bytes decode to replacement characters and are never taken as text.
#include "host/text/utf8.hpp"

#include <gtest/gtest.h>

namespace host {
namespace {

struct Utf8Case {
    std::string bytes;
    std::u32string decoded;
    bool wellFormed;
};

TEST(Utf8Test, HostileBytesDecodeToReplacementsAndAreNotWellFormed) {
    const Utf8Case cases[] = {
        {"ab", U"ab", true},
        {"\xe5\xb7\xa5", U"工", true},
        {"\xf0\x9f\x9a\x97", U"\U0001F697", true},
        {"\xff", U"\ufffd", false},
        {"\xc0\x80", U"\ufffd", false},     // overlong NUL
        {"\xed\xa0\x80", U"\ufffd", false}, // a surrogate
        {"\xe5\xb7", U"\ufffd", false},     // cut short at the end
        {"\xe5"
         "a",
         U"\ufffda", false},                    // cut short by a plain byte, which survives
        {"\xf4\x90\x80\x80", U"\ufffd", false}, // past U+10FFFF
    };
    for (const Utf8Case& c : cases) {
        EXPECT_EQ(DecodeUtf8(c.bytes), c.decoded) << ::testing::PrintToString(c.bytes);
        EXPECT_EQ(IsUtf8(c.bytes), c.wellFormed) << ::testing::PrintToString(c.bytes);
    }
}

TEST(Utf8Test, EncodingRoundTripsEveryKindOfCodePoint) {
    std::string text;
    for (const char32_t ch : {U'a', U'\u00e9', U'\u5de5', U'\U0001F697'})
        AppendUtf8(text, ch);
    EXPECT_EQ(DecodeUtf8(text), U"a\u00e9\u5de5\U0001F697");
    EXPECT_TRUE(IsUtf8(text));
}

} // namespace
} // namespace host
