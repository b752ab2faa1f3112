// The browser build's stand-ins for the floating-point charconv write and read exactly what the C++
// library does here: design files and saves must read the same in both builds.
#include "host/web/libcxx_compat.hpp"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <random>
#include <string>

namespace {

template <class T> std::string Library(T value) {
    char text[64];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    return ec == std::errc() ? std::string(text, end) : "error";
}

template <class T> std::string StandIn(T value) {
    char text[64];
    const auto [end, ec] = vantorel_compat::Shortest(text, text + sizeof text, value);
    return ec == std::errc() ? std::string(text, end) : "error";
}

TEST(LibcxxCompat, ShortestTextEqualsTheLibrarysAndReadsBack) {
    std::mt19937 random(7);
    std::uniform_int_distribution<std::uint32_t> bits;
    std::uniform_real_distribution<float> metres(-200.0f, 200.0f);
    // Each round tries an ordinary value within 200 of zero and a raw 32-bit pattern, which can
    // also be a subnormal, an infinity or a NaN.
    for (int i = 0; i < 20000; ++i) {
        float values[2] = {metres(random), 0.0f};
        const std::uint32_t pattern = bits(random);
        std::memcpy(&values[1], &pattern, sizeof pattern);
        for (const float value : values) {
            ASSERT_EQ(StandIn(value), Library(value)) << pattern;
            const std::string text = StandIn(value);
            float back = 0.0f;
            const auto [end, ec] = vantorel_compat::Parse(text.data(), text.data() + text.size(), back);
            // NaN is unequal even to itself, so its text is compared above but the read-back
            // checks are skipped.
            if (value == value) {
                ASSERT_EQ(ec, std::errc()) << text;
                ASSERT_EQ(end, text.data() + text.size()) << text;
                ASSERT_EQ(back, value) << text;
            }
        }
    }
    for (const double value : {0.1, 1e21, 1e-7, 123456789.0, -2.5e-300, 1.7976931348623157e308})
        EXPECT_EQ(StandIn(value), Library(value));
}

TEST(LibcxxCompat, ReadsAsTheLibraryReads) {
    const char* cases[] = {"0",
                           "-0",
                           "1.5",
                           "1.5x",
                           ".5",
                           "5.",
                           "-",
                           "abc",
                           "1e39",
                           "1e-50",
                           "1e",
                           "1e+",
                           "2E3",
                           "inf",
                           "-Infinity",
                           "nan",
                           "+1",
                           " 1",
                           "3.4028235e38",
                           "1.17549435e-38",
                           "0.30000001192092896"};
    for (const char* text : cases) {
        const char* last = text + std::strlen(text);
        float mine = 42.0f, theirs = 42.0f;
        const auto a = vantorel_compat::Parse(text, last, mine);
        const auto b = std::from_chars(text, last, theirs);
        EXPECT_EQ(a.ec, b.ec) << text;
        // The stopping point matters as much as the error: "1.5x" succeeds at offset 3, and "1e+"
        // reads as 1 and stops at offset 1, before the unfinished exponent.
        EXPECT_EQ(a.ptr - text, b.ptr - text) << text;
        // Values are compared only after a successful read. A NaN result passes here, leaving
        // error and offset as its checks.
        EXPECT_TRUE(a.ec != std::errc() || theirs != theirs || mine == theirs) << text << ": " << mine;
    }
}

} // namespace
