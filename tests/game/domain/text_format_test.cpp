// Placeholders and their formats as the game's texts use them.
#include "game/domain/comma_decimal_locale.hpp"
#include "game/domain/text_format.hpp"

#include <gtest/gtest.h>

namespace game {
namespace {

TEST(TextFormat, PlaceholdersAndFormats) {
    struct Case {
        std::string actual;
        const char* expected;
    };
    const Case cases[] = {
        {Format("Node_{0}", {12}), "Node_12"},
        {Format("Beam_{0:00}", {7}), "Beam_07"},
        {Format("Beam_{0:00}", {100}), "Beam_100"},
        {Format("{0:0000}", {42}), "0042"},
        {Format("FPS {0:F1} | fixed {1:F4}s", {59.96f, 0.02f}), "FPS 60.0 | fixed 0.0200s"},
        {Format("{0:F0}", {2.5}), "2"}, // exact halves go to the even neighbour
        {Format("{0:F0}", {3.5}), "4"},
        {Format("{0:00}", {2.5}), "02"}, // a real number rounded to a whole number
        {Format("signature {0:X8}", {0x050C5D1Fu}), "signature 050C5D1F"},
        {Format("{0:X8}", {-1}), "FFFFFFFF"},
        {Format("power {0:P0}", {0.8f}), "power 80%"},
        {Format("{0:P0}", {0.125}), "12%"},
        {Format("{1} {0}", {"a", "b"}), "b a"},
        {Format("{0}", {std::string("工程分")}), "工程分"},
        {Format("{{0}} {0}", {5}), "{0} 5"},
        {Format("{3} {0:Q9} {x} {", {1}), "{3} {0:Q9} {x} {"}, // unknown stays as written
        {Format("{0:F2}", {1.0 / 0.0}), "inf"},
        {Format("{0}", {0.1f}), "0.1"}, // a float shows at its own precision
        {Format("{0:F1}", {0.25f}), "0.2"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.actual, c.expected);
}

// A harness or desktop with a German numeric locale must still see "2.700", never "2,700".
TEST(TextFormat, NumbersIgnoreTheCLocale) {
    CommaDecimalLocale locale;
    if (!locale.Active())
        GTEST_SKIP() << "no locale with a comma decimal separator could be made";
    EXPECT_EQ(Format("{0:F3} {1:F1} {2:P1} {3}", {2.7f, 1234.25, 0.125, 0.5f}), "2.700 1234.2 12.5% 0.5");
    EXPECT_EQ(FormatFixed(-0.5, 0), "-0");
    EXPECT_EQ(FormatFixed(1.0 / 0.0, 2), "inf");
}

} // namespace
} // namespace game
