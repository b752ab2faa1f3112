// Compact JSON output; numbers through std::to_chars, whose shortest form reads back exactly.
#include "host/json/json_object_writer.hpp"

#include <charconv>
#include <cmath>

namespace host {

namespace {

// Appends keys and scalar values as JSON text at the cursor `_size` inside the larger buffer
// `_text`. Keys and strings share one escaping routine, while numbers are formatted straight into
// reserved room and the cursor then moves to their end. A key brings its own comma but a value
// adds none, so Key must run before the Value it names.
bool NeedsEscape(char ch) {
    const auto byte = static_cast<unsigned char>(ch);
    return byte < 0x20 || ch == '"' || ch == '\\';
}

} // namespace

void JsonObjectWriter::PutEscaped(std::string_view value) {
    static constexpr char Hex[] = "0123456789abcdef";
    Put('"');
    std::size_t runStart = 0;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char ch = value[i];
        if (!NeedsEscape(ch))
            continue;
        // Copies the plain run before this character in one piece; the next run starts just after
        // it.
        Put(value.substr(runStart, i - runStart));
        runStart = i + 1;
        switch (ch) {
        case '"':
            Put("\\\"");
            break;
        case '\\':
            Put("\\\\");
            break;
        case '\n':
            Put("\\n");
            break;
        case '\r':
            Put("\\r");
            break;
        case '\t':
            Put("\\t");
            break;
        case '\b':
            Put("\\b");
            break;
        case '\f':
            Put("\\f");
            break;
        default: {
            const auto byte = static_cast<unsigned char>(ch);
            Put("\\u00");
            Put(Hex[byte >> 4]);
            Put(Hex[byte & 0xF]);
        }
        }
    }
    Put(value.substr(runStart));
    // The closing quote also keeps a text ending in { from looking like an opened object to
    // Separate.
    Put('"');
}

void JsonObjectWriter::Key(std::string_view key) {
    Separate();
    PutEscaped(key);
    Put(':');
}

void JsonObjectWriter::Value(std::int32_t value) {
    char* at = Room(16);
    // to_chars adds no terminator, so its end pointer gives the new size; the longest value,
    // -2147483648, needs 11 characters.
    _size = static_cast<std::size_t>(std::to_chars(at, at + 16, value).ptr - _text.data());
}

void JsonObjectWriter::Value(float value) {
    if (!std::isfinite(value)) {
        Put("null");
        return;
    }
    char* at = Room(32);
    _size = static_cast<std::size_t>(std::to_chars(at, at + 32, value).ptr - _text.data());
}

void JsonObjectWriter::Value(bool value) {
    Put(value ? std::string_view("true") : std::string_view("false"));
}

void JsonObjectWriter::Value(std::string_view value) {
    PutEscaped(value);
}

} // namespace host
