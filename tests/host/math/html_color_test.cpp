// HTML colour texts: the four hex forms parse to byte / 255 per channel; anything else is refused.
#include "host/math/html_color.hpp"

#include <gtest/gtest.h>

namespace host {
namespace {

TEST(HtmlColor, HexFormsParseAndMalformedTextsAreRefused) {
    // An empty expected value means the text must be refused.
    struct Case {
        const char* text;
        std::optional<Color> expected;
    };
    // The short forms double each digit: in #F80 the 8 becomes 88, which is 136, so green is 136 /
    // 255. Without alpha digits alpha is 1. Spaces are not trimmed, so one at either end is enough
    // for a refusal.
    const Case cases[] = {
        {"#07111F", Color{7 / 255.0f, 17 / 255.0f, 31 / 255.0f, 1.0f}},
        {"#ff7417", Color{1.0f, 116 / 255.0f, 23 / 255.0f, 1.0f}},
        {"#32B6FF80", Color{50 / 255.0f, 182 / 255.0f, 1.0f, 128 / 255.0f}},
        {"#F80", Color{1.0f, 136 / 255.0f, 0.0f, 1.0f}},
        {"#F808", Color{1.0f, 136 / 255.0f, 0.0f, 136 / 255.0f}},
        {"", std::nullopt},
        {"#", std::nullopt},
        {"07111F", std::nullopt},
        {"#07111", std::nullopt},
        {"#07111G", std::nullopt},
        {" #07111F", std::nullopt},
        {"#07111F ", std::nullopt},
        {"#0711 1F", std::nullopt},
        {"#07111F001", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        const std::optional<Color> got = ParseHtmlColor(c.text);
        // This stops the test on a mismatch, so past the check below both values are present and
        // can be dereferenced.
        ASSERT_EQ(got.has_value(), c.expected.has_value());
        if (!got)
            continue;
        EXPECT_FLOAT_EQ(got->r, c.expected->r);
        EXPECT_FLOAT_EQ(got->g, c.expected->g);
        EXPECT_FLOAT_EQ(got->b, c.expected->b);
        EXPECT_FLOAT_EQ(got->a, c.expected->a);
    }
}

} // namespace
} // namespace host
