// The game's text formatting: "{0}", "{1:F2}" … placeholders filled with values, as every HUD and
// readout text with values is written.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

namespace game {

/// One value for a placeholder: a whole number, a real number (kept at its own precision, so a plain
/// "{0}" shows a float as its shortest text) or a text.
class FormatArg {
public:
    FormatArg(int value) : _value(static_cast<std::int64_t>(value)) {}
    FormatArg(long value) : _value(static_cast<std::int64_t>(value)) {}
    FormatArg(long long value) : _value(static_cast<std::int64_t>(value)) {}
    FormatArg(unsigned value) : _value(static_cast<std::int64_t>(value)) {}
    FormatArg(unsigned long value) : _value(static_cast<std::int64_t>(value)) {}
    FormatArg(float value) : _value(value) {}
    FormatArg(double value) : _value(value) {}
    FormatArg(const char* value) : _value(std::string_view(value)) {}
    FormatArg(std::string_view value) : _value(value) {}
    FormatArg(const std::string& value) : _value(std::string_view(value)) {}

    const std::variant<std::int64_t, double, float, std::string_view>& Value() const { return _value; }

private:
    std::variant<std::int64_t, double, float, std::string_view> _value;
};

/// Fills each "{i}" or "{i:FORMAT}" with argument i. Formats:
/// - F0 … F9: fixed point with that many decimals;
/// - 00, 0000 (any run of zeros): a whole number zero-padded to that many digits;
/// - X8 (X1 … X16): upper-case hexadecimal of the number's low 32 bits, zero-padded;
/// - P0 … P9: times 100 with that many decimals, then a percent sign.
/// A real number rounded to a whole number sends exact halves to the even neighbour. A placeholder
/// naming a missing argument, or with a format it does not know, is copied as it stands; "{{" and
/// "}}" are literal braces.
std::string Format(std::string_view pattern, std::initializer_list<FormatArg> args);

/// `value` in fixed point with `decimals` decimals (0 … 9), always with a '.' whatever the C locale; "inf",
/// "-inf" and "nan" for the values that have no digits.
std::string FormatFixed(double value, int decimals);

} // namespace game
