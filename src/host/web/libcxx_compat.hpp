// What the browser build's C++ library (emscripten 3.1.6's libc++ 13) lacks of C++20 and the game uses:
// std::bit_cast and the floating-point std::to_chars / std::from_chars. Included ahead of every source
// there; each stands in with the standard's results (shortest round-trip text, correct rounding).
#pragma once

#ifdef __cplusplus
#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>
#include <system_error>

// The stand-ins, also compiled natively so a test can hold them against the C++ library's own.
namespace vantorel_compat {

using namespace std;

inline to_chars_result Put(char* first, char* last, const char* text, size_t length) {
    if (static_cast<size_t>(last - first) < length)
        return {last, errc::value_too_large};
    memcpy(first, text, length);
    return {first + length, errc()};
}

template <class T> T Read(const char* text) {
    if constexpr (sizeof(T) == sizeof(float))
        return strtof(text, nullptr);
    else
        return strtod(text, nullptr);
}

// The shortest digits that read back exactly, then the shorter of the fixed and the scientific form
// (fixed on a tie), as std::to_chars(first, last, value) writes them.
template <class T> to_chars_result Shortest(char* first, char* last, T value) {
    char text[64];
    if (value != value)
        return Put(first, last, signbit(value) ? "-nan" : "nan", signbit(value) ? 4 : 3);
    if (value == T(1) / T(0) || value == -T(1) / T(0))
        return Put(first, last, value < 0 ? "-inf" : "inf", value < 0 ? 4 : 3);
    if (value == 0)
        return Put(first, last, signbit(value) ? "-0" : "0", signbit(value) ? 2 : 1);
    const int maxDigits = sizeof(T) == sizeof(float) ? 9 : 17;
    int digits = 1;
    for (; digits < maxDigits; ++digits) {
        snprintf(text, sizeof text, "%.*e", digits - 1, static_cast<double>(value));
        if (Read<T>(text) == value)
            break;
    }
    snprintf(text, sizeof text, "%.*e", digits - 1, static_cast<double>(value));
    // text: [-]d[.ddd]e±XX
    const bool negative = text[0] == '-';
    const char* p = text + (negative ? 1 : 0);
    string mantissa;
    for (; *p != 'e'; ++p)
        if (*p != '.')
            mantissa += *p;
    const int exponent = atoi(p + 1);
    string scientific = negative ? "-" : "";
    scientific += mantissa[0];
    if (mantissa.size() > 1)
        scientific += "." + mantissa.substr(1);
    char e[16];
    snprintf(e, sizeof e, "e%c%02d", exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
    scientific += e;
    string fixed = negative ? "-" : "";
    const int n = static_cast<int>(mantissa.size());
    if (exponent < 0) {
        fixed += "0." + string(static_cast<size_t>(-exponent - 1), '0') + mantissa;
    } else if (exponent + 1 >= n) {
        // A whole number in fixed form is written with all of its exact digits, not padded zeros.
        char whole[400];
        snprintf(whole, sizeof whole, "%.0f", static_cast<double>(value < 0 ? -value : value));
        fixed += whole;
    } else {
        fixed += mantissa.substr(0, static_cast<size_t>(exponent + 1)) + "." +
                 mantissa.substr(static_cast<size_t>(exponent + 1));
    }
    const string& chosen = fixed.size() <= scientific.size() ? fixed : scientific;
    return Put(first, last, chosen.data(), chosen.size());
}

template <class T> from_chars_result Parse(const char* first, const char* last, T& value) {
    const char* p = first;
    if (p < last && *p == '-')
        ++p;
    const char* digitsStart = p;
    int digits = 0;
    while (p < last && *p >= '0' && *p <= '9')
        ++p, ++digits;
    if (p < last && *p == '.') {
        ++p;
        while (p < last && *p >= '0' && *p <= '9')
            ++p, ++digits;
    }
    if (digits == 0) {
        // inf and nan, as from_chars reads them.
        const size_t left = static_cast<size_t>(last - digitsStart);
        for (const char* word : {"infinity", "inf", "nan"}) {
            const size_t length = strlen(word);
            if (left >= length && strncasecmp(digitsStart, word, length) == 0) {
                const string text(first, digitsStart + length);
                value = Read<T>(text.c_str());
                return {digitsStart + length, errc()};
            }
        }
        return {first, errc::invalid_argument};
    }
    if (p < last && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        if (q < last && (*q == '+' || *q == '-'))
            ++q;
        if (q < last && *q >= '0' && *q <= '9') {
            while (q < last && *q >= '0' && *q <= '9')
                ++q;
            p = q;
        }
    }
    const string text(first, p);
    errno = 0;
    const T parsed = Read<T>(text.c_str());
    // Out of range means lost to zero or infinity; a subnormal result reads like any other.
    if (errno == ERANGE && (parsed == 0 || parsed - parsed != 0))
        return {p, errc::result_out_of_range};
    value = parsed;
    return {p, errc()};
}

} // namespace vantorel_compat

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
namespace std {

template <class To, class From> constexpr To bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}

inline to_chars_result to_chars(char* first, char* last, float value) {
    return vantorel_compat::Shortest(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
    return vantorel_compat::Shortest(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, double value, chars_format format, int precision) {
    char text[400];
    const int length =
        snprintf(text, sizeof text, format == chars_format::fixed ? "%.*f" : "%.*e", precision, value);
    return vantorel_compat::Put(first, last, text, static_cast<size_t>(length > 0 ? length : 0));
}
inline to_chars_result to_chars(char* first, char* last, float value, chars_format format, int precision) {
    return to_chars(first, last, static_cast<double>(value), format, precision);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value) {
    return vantorel_compat::Parse(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
    return vantorel_compat::Parse(first, last, value);
}

} // namespace std
#endif
#endif
