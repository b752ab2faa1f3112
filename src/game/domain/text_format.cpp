// Fills the game's format strings; every number is written the same way whatever the C locale says.
#include "game/domain/text_format.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

namespace game {

namespace {

// Expands placeholders in one left-to-right pass over the pattern. Format copies literal text and
// hands each placeholder whose index is in range to Render, which chooses the output by the shape
// of the format text. Render reads its argument through Real or Whole, so a text argument under a
// numeric format counts as 0, and it leaves fixed-point digits to FormatFixed. When Render returns
// false, Format copies the placeholder unchanged, so a bad pattern shows up in the output instead
// of failing.
double Real(const FormatArg& arg) {
    if (const auto* i = std::get_if<std::int64_t>(&arg.Value()))
        return static_cast<double>(*i);
    if (const auto* d = std::get_if<double>(&arg.Value()))
        return *d;
    if (const auto* f = std::get_if<float>(&arg.Value()))
        return static_cast<double>(*f);
    return 0.0;
}

// An integer is returned directly, because a trip through double would lose digits beyond 2^53.
// Infinities and NaN become 0, as converting them to an integer is undefined.
std::int64_t Whole(const FormatArg& arg) {
    if (const auto* i = std::get_if<std::int64_t>(&arg.Value()))
        return *i;
    const double d = Real(arg);
    if (!std::isfinite(d))
        return 0;
    // nearbyint rounds halves to even in the default rounding mode.
    return static_cast<std::int64_t>(std::nearbyint(d));
}

// The end check makes the whole text count: "F2x" fails although its 2 parses, and a bare "F"
// fails as empty. Callers apply their own upper limit.
bool ParseCount(std::string_view digits, int& out) {
    if (digits.empty() || digits.size() > 2)
        return false;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), out);
    return ec == std::errc() && end == digits.data() + digits.size();
}

/// False for a format it does not know.
bool Render(const FormatArg& arg, std::string_view format, std::string& out) {
    if (format.empty()) {
        std::visit(
            [&out](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, std::string_view>)
                    out.append(v);
                else if constexpr (std::is_same_v<T, std::int64_t>)
                    out.append(std::to_string(v));
                else {
                    char text[64];
                    // v keeps its own type here: 0.1f gives "0.1", while the same value widened to
                    // double would give "0.10000000149011612".
                    auto [end, ec] = std::to_chars(text, text + sizeof text, v);
                    out.append(text, ec == std::errc() ? end : text);
                }
            },
            arg.Value());
        return true;
    }
    int count = 0;
    const char kind = format.front();
    if ((kind == 'F' || kind == 'f') && ParseCount(format.substr(1), count) && count <= 9) {
        out.append(FormatFixed(Real(arg), count));
        return true;
    }
    if ((kind == 'P' || kind == 'p') && ParseCount(format.substr(1), count) && count <= 9) {
        // Scaling comes before rounding, so 0.256 with P1 gives "25.6%".
        out.append(FormatFixed(Real(arg) * 100.0, count));
        out.push_back('%');
        return true;
    }
    // The width is a minimum: 255 with X4 gives "00FF", and 0x12345 with X2 still prints five
    // digits. Negative numbers appear in two's complement, so -1 with X8 gives "FFFFFFFF".
    if (kind == 'X' && ParseCount(format.substr(1), count) && count >= 1 && count <= 16) {
        char text[32];
        std::snprintf(text, sizeof text, "%0*X", count,
                      static_cast<unsigned>(static_cast<std::uint32_t>(Whole(arg))));
        out.append(text);
        return true;
    }
    if (format.find_first_not_of('0') == std::string_view::npos && format.size() <= 18) {
        const std::int64_t value = Whole(arg);
        char text[48];
        // printf counts the minus sign in the width, so a negative value gets one column more: -5
        // with "00" gives "-05".
        std::snprintf(text, sizeof text, "%0*lld", static_cast<int>(format.size()) + (value < 0 ? 1 : 0),
                      static_cast<long long>(value));
        out.append(text);
        return true;
    }
    return false;
}

} // namespace

std::string FormatFixed(double value, int decimals) {
    // to_chars ignores the C library's locale, so a harness with a comma decimal separator still reads
    // "2.700"; printf would follow LC_NUMERIC.
    if (std::isnan(value))
        return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value))
        return value < 0 ? "-inf" : "inf";
    // Room for the longest case: a sign, the 309 integer digits of the largest double, a point and
    // 9 decimals.
    char text[400];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    return ec == std::errc() ? std::string(text, end) : std::string();
}

std::string Format(std::string_view pattern, std::initializer_list<FormatArg> args) {
    const std::vector<FormatArg> list(args);
    std::string out;
    out.reserve(pattern.size() + 16);
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        // Doubled braces are tested before placeholders, so "{{0}" comes out as "{0}". A single
        // "}" falls through as ordinary text.
        if ((c == '{' || c == '}') && i + 1 < pattern.size() && pattern[i + 1] == c) {
            out.push_back(c);
            ++i;
            continue;
        }
        if (c != '{') {
            out.push_back(c);
            continue;
        }
        const std::size_t close = pattern.find('}', i);
        // With no closing brace left, the rest of the pattern is literal and the scan ends.
        if (close == std::string_view::npos) {
            out.append(pattern.substr(i));
            break;
        }
        const std::string_view inside = pattern.substr(i + 1, close - i - 1);
        const std::size_t colon = inside.find(':');
        const std::string_view number = inside.substr(0, colon);
        const std::string_view format =
            colon == std::string_view::npos ? std::string_view{} : inside.substr(colon + 1);
        int index = -1;
        auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), index);
        // The number must fill everything before the colon, so "{0x}" and "{}" are not known. The
        // range check also guards the indexing below.
        const bool known = ec == std::errc() && end == number.data() + number.size() && !number.empty() &&
                           index >= 0 && static_cast<std::size_t>(index) < list.size();
        std::string rendered;
        if (known && Render(list[static_cast<std::size_t>(index)], format, rendered))
            out.append(rendered);
        else
            out.append(pattern.substr(i, close - i + 1));
        // Resumes after the closing brace. Inserted text is never scanned again, so braces inside
        // an argument stay literal.
        i = close;
    }
    return out;
}

} // namespace game
