// Compact JSON output; numbers through std::to_chars, whose shortest form reads back exactly.
#include "host/json/json_object_writer.hpp"

#include <charconv>
#include <cmath>

namespace host {

namespace {

void AppendEscaped(std::string& text, std::string_view value) {
    static constexpr char Hex[] = "0123456789abcdef";
    text += '"';
    for (char ch : value) {
        const auto byte = static_cast<unsigned char>(ch);
        switch (ch) {
        case '"':
            text += "\\\"";
            break;
        case '\\':
            text += "\\\\";
            break;
        case '\n':
            text += "\\n";
            break;
        case '\r':
            text += "\\r";
            break;
        case '\t':
            text += "\\t";
            break;
        case '\b':
            text += "\\b";
            break;
        case '\f':
            text += "\\f";
            break;
        default:
            if (byte < 0x20) {
                text += "\\u00";
                text += Hex[byte >> 4];
                text += Hex[byte & 0xF];
            } else {
                text += ch;
            }
        }
    }
    text += '"';
}

} // namespace

void JsonObjectWriter::Separate() {
    if (!_text.empty() && _text.back() != '{' && _text.back() != '[') {
        _text += ',';
    }
}

void JsonObjectWriter::Key(std::string_view key) {
    Separate();
    AppendEscaped(_text, key);
    _text += ':';
}

void JsonObjectWriter::Value(std::int32_t value) {
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    _text.append(buffer, result.ptr);
}

void JsonObjectWriter::Value(float value) {
    if (!std::isfinite(value)) {
        _text += "null";
        return;
    }
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    _text.append(buffer, result.ptr);
}

void JsonObjectWriter::Value(bool value) {
    _text += value ? "true" : "false";
}

void JsonObjectWriter::Value(std::string_view value) {
    AppendEscaped(_text, value);
}

} // namespace host
