// A strict JSON pull parser (RFC 8259 grammar, UTF-8 text) driving the declared fields. Floats are read
// with std::from_chars, which rounds correctly like strtof; a value too small for a float reads as zero
// and a value too large rejects the text.
#include "host/json/json_object_reader.hpp"

#include "host/text/utf8.hpp"

#include <algorithm>
#include <charconv>
#include <cstdint>

namespace host {

namespace {

// Walks the text from front to back, with _pos as the one cursor that the reading methods share
// and move. Start checks the size and the opening brace, the Value overloads and SkipValue consume
// one value each, and Finish allows only white space after the object. BeginObject and BeginArray
// raise _depth, and NextKey and NextElement lower it at the closing bracket, so a container must
// be stepped through to its end. Fail records a reason instead of throwing; since false from a
// stepping method means either end or fault, callers ask Failed which it was.
bool IsDigit(char ch) {
    return ch >= '0' && ch <= '9';
}

// Takes either letter case; -1 marks a character that is not a hex digit.
int HexValue(char ch) {
    if (ch >= '0' && ch <= '9')
        return ch - '0';
    if (ch >= 'a' && ch <= 'f')
        return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F')
        return ch - 'A' + 10;
    return -1;
}

// Writes one code point as one to four bytes: a lead byte holding the top bits, then six bits per
// following byte. For U+00E9, 0xE9 >> 6 is 3 and gives 0xC3, and the low six bits, 0x29, give
// 0xA9. The caller has already joined or refused surrogates, so code is at most 0x10FFFF.
void AppendUtf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

/// True when the number token (already checked against the JSON grammar) is smaller in magnitude than
/// 1, so that a float range error means underflow rather than overflow.
bool BelowOne(std::string_view token) {
    std::size_t i = token[0] == '-' ? 1 : 0;
    long long order = 0; // power of ten of the first non-zero digit
    bool found = false;
    long long intDigits = 0;
    for (; i < token.size() && IsDigit(token[i]); ++i) {
        if (!found && token[i] != '0') {
            found = true;
            order = 0;
        }
        if (found)
            ++intDigits;
    }
    // The first non-zero digit of an integer part with n counted digits stands for 10 to the n -
    // 1: 123 gives order 2, while 0.0045 gets -3 from the fraction loop below.
    if (found)
        order = intDigits - 1;
    if (i < token.size() && token[i] == '.') {
        long long place = -1;
        for (++i; i < token.size() && IsDigit(token[i]); ++i, --place) {
            if (!found && token[i] != '0') {
                found = true;
                order = place;
            }
        }
    }
    long long exponent = 0;
    if (i < token.size() && (token[i] == 'e' || token[i] == 'E')) {
        ++i;
        bool negative = false;
        if (token[i] == '+' || token[i] == '-') {
            negative = token[i] == '-';
            ++i;
        }
        // Further digits are dropped once the exponent reaches 1000000, so it stays below ten
        // million and cannot overflow however many digits are written.
        for (; i < token.size(); ++i)
            if (exponent < 1000000)
                exponent = exponent * 10 + (token[i] - '0');
        if (negative)
            exponent = -exponent;
    }
    // The exponent shifts the leading digit's place: 0.001e2 gives -3 + 2 = -1 and is below one,
    // 12e-1 gives 1 - 1 = 0 and is not. A number with only zero digits counts as below one.
    return !found || order + exponent < 0;
}

} // namespace

// A non-empty _error is the reader's whole failure state, so the first reason stays and later
// calls cannot replace it.
void JsonObjectReader::Fail(std::string_view reason) {
    if (_error.empty())
        _error = "at byte " + std::to_string(_pos) + ": " + std::string(reason);
    // Stops every declared field that is still to come.
    _matched = true;
}

bool JsonObjectReader::Start() {
    if (_text.size() > _limits.maxTextBytes) {
        _error = "text longer than " + std::to_string(_limits.maxTextBytes) + " bytes";
        return false;
    }
    // NextKey indexes these buffers by depth, up to maxDepth itself, hence the extra one. They are
    // sized once because growing the vector later could move a buffer that _key still views.
    _keyScratch.resize(static_cast<std::size_t>(_limits.maxDepth > 0 ? _limits.maxDepth : 0) + 1);
    if (_text.starts_with("\xEF\xBB\xBF")) {
        Fail("a byte order mark before the object (save the text as UTF-8 without one)");
        return false;
    }
    SkipSpace();
    // Only looks at the brace; BeginObject consumes it and counts the root as depth 1.
    if (_pos >= _text.size() || _text[_pos] != '{') {
        Fail(_pos >= _text.size() ? "empty text" : "expected an object");
        return false;
    }
    return true;
}

void JsonObjectReader::Finish() {
    if (Failed())
        return;
    SkipSpace();
    if (_pos != _text.size())
        Fail("text after the end of the object");
}

void JsonObjectReader::SkipSpace() {
    while (_pos < _text.size()) {
        const char ch = _text[_pos];
        if (ch != ' ' && ch != '\t' && ch != '\n' && ch != '\r')
            return;
        ++_pos;
    }
}

bool JsonObjectReader::BeginObject() {
    SkipSpace();
    if (_pos >= _text.size() || _text[_pos] != '{') {
        Fail("expected an object");
        return false;
    }
    // Arrays and objects share this counter. With maxDepth 32, the 33rd open container is refused,
    // which also bounds the recursion of the value readers.
    if (++_depth > _limits.maxDepth) {
        Fail("nested too deeply");
        return false;
    }
    const auto depth = static_cast<std::size_t>(_depth);
    // Enclosing arrays use up depths without adding a slot, so this may have to grow by more than
    // one.
    if (_seenKeys.size() <= depth)
        _seenKeys.resize(depth + 1);
    // Objects that follow each other at the same depth reuse the slot, so the previous one's keys
    // must go first.
    _seenKeys[depth].Clear();
    ++_pos;
    return true;
}

bool JsonObjectReader::NoteKey() {
    constexpr std::size_t ListedKeys = 16;
    SeenKeys& seen = _seenKeys[static_cast<std::size_t>(_depth)];
    std::string_view key = _key;
    // A decoded key lies in this depth's scratch buffer, which the next key overwrites. It is
    // copied into a list node before a view of it is stored.
    if (_keyEscaped)
        key = seen.decoded.emplace_front(_key);
    bool repeated = false;
    // Up to 16 keys are searched one by one. The list then stops growing, so each later key of
    // this object takes the set branch.
    if (seen.list.size() < ListedKeys) {
        repeated = std::find(seen.list.begin(), seen.list.end(), key) != seen.list.end();
        if (!repeated)
            seen.list.push_back(key);
    } else {
        // The 17th key finds the set empty and seeds it with the 16 listed ones, so a repeat of an
        // early key is still noticed.
        if (seen.set.empty())
            seen.set.insert(seen.list.begin(), seen.list.end());
        repeated = !seen.set.insert(key).second;
    }
    if (repeated) {
        FailRepeatedKey(key);
        return false;
    }
    return true;
}

void JsonObjectReader::FailRepeatedKey(std::string_view key) {
    // The key is shown as a hint only; a control character in it must not break the message's line.
    std::string shown(key.substr(0, 40));
    std::replace_if(
        shown.begin(), shown.end(), [](char ch) { return static_cast<unsigned char>(ch) < 0x20; }, '?');
    Fail("key \"" + shown + (key.size() > 40 ? "…" : "") + "\" given twice in one object");
}

bool JsonObjectReader::BeginArray() {
    SkipSpace();
    if (_pos >= _text.size() || _text[_pos] != '[') {
        Fail("expected an array");
        return false;
    }
    if (++_depth > _limits.maxDepth) {
        Fail("nested too deeply");
        return false;
    }
    ++_pos;
    return true;
}

// Leaves the cursor just after the colon, ready for a value reader. The caller starts with first
// set to true and passes the same flag on each call for that object.
bool JsonObjectReader::NextKey(bool& first) {
    if (Failed())
        return false;
    SkipSpace();
    if (_pos >= _text.size()) {
        Fail("unterminated object");
        return false;
    }
    // The closing brace is accepted only before a comma has been consumed. After a comma a key
    // must follow, so {"a":1,} fails with "expected a key".
    if (_text[_pos] == '}') {
        ++_pos;
        --_depth;
        return false;
    }
    if (!first) {
        if (_text[_pos] != ',') {
            Fail("expected ',' or '}'");
            return false;
        }
        ++_pos;
        SkipSpace();
    }
    first = false;
    if (_pos >= _text.size() || _text[_pos] != '"') {
        Fail("expected a key");
        return false;
    }
    std::string& scratch = _keyScratch[static_cast<std::size_t>(_depth)];
    std::string_view key;
    if (!ReadString(key, scratch))
        return false;
    SkipSpace();
    if (_pos >= _text.size() || _text[_pos] != ':') {
        Fail("expected ':'");
        return false;
    }
    ++_pos;
    _key = key;
    // ReadString returns a view of scratch only if it decoded an escape, so equal data pointers
    // identify a decoded key.
    _keyEscaped = key.data() == scratch.data();
    return true;
}

// A comma directly before the closing bracket gets past this method, but the value reader that
// runs next then finds no value and fails.
bool JsonObjectReader::NextElement(bool& first, std::size_t count) {
    if (Failed())
        return false;
    SkipSpace();
    if (_pos >= _text.size()) {
        Fail("unterminated array");
        return false;
    }
    if (_text[_pos] == ']') {
        ++_pos;
        --_depth;
        return false;
    }
    if (!first) {
        if (_text[_pos] != ',') {
            Fail("expected ',' or ']'");
            return false;
        }
        ++_pos;
    }
    first = false;
    // The count is of elements already read, and the closing bracket was handled above, so an
    // array of exactly maxArrayLength elements still passes.
    if (count >= _limits.maxArrayLength) {
        Fail("array longer than " + std::to_string(_limits.maxArrayLength) + " elements");
        return false;
    }
    return true;
}

bool JsonObjectReader::ReadString(std::string_view& out, std::string& scratch) {
    // Called at the opening quote. Text without escapes is returned as a view of the input.
    ++_pos;
    const std::size_t start = _pos;
    bool escaped = false;
    scratch.clear();
    while (true) {
        // Plain printable ASCII is the common case: pass over it in one tight loop.
        const std::size_t runStart = _pos;
        while (_pos < _text.size()) {
            const auto byte = static_cast<unsigned char>(_text[_pos]);
            if (byte < 0x20 || byte >= 0x80 || byte == '"' || byte == '\\')
                break;
            ++_pos;
        }
        // Until the first escape nothing is copied, because the result can still be a view of the
        // input.
        if (escaped)
            scratch.append(_text.substr(runStart, _pos - runStart));
        if (_pos >= _text.size()) {
            Fail("unterminated string");
            return false;
        }
        const char ch = _text[_pos];
        const auto byte = static_cast<unsigned char>(ch);
        if (ch == '"')
            break;
        if (byte < 0x20) {
            Fail("control character in a string");
            return false;
        }
        if (ch == '\\') {
            if (!escaped) {
                // The first escape ends the view: everything from the opening quote up to this
                // backslash is copied, and from here on each piece has to be appended to scratch.
                scratch.assign(_text.substr(start, _pos - start));
                escaped = true;
            }
            if (_pos + 1 >= _text.size()) {
                Fail("unterminated string");
                return false;
            }
            const char code = _text[_pos + 1];
            _pos += 2;
            switch (code) {
            case '"':
                scratch += '"';
                break;
            case '\\':
                scratch += '\\';
                break;
            case '/':
                scratch += '/';
                break;
            case 'b':
                scratch += '\b';
                break;
            case 'f':
                scratch += '\f';
                break;
            case 'n':
                scratch += '\n';
                break;
            case 'r':
                scratch += '\r';
                break;
            case 't':
                scratch += '\t';
                break;
            case 'u': {
                // Reads four hex digits at the cursor and moves past them only if all four are
                // valid.
                auto readHex = [this](std::uint32_t& unit) {
                    if (_pos + 4 > _text.size())
                        return false;
                    unit = 0;
                    for (int i = 0; i < 4; ++i) {
                        const int digit = HexValue(_text[_pos + static_cast<std::size_t>(i)]);
                        if (digit < 0)
                            return false;
                        unit = unit * 16 + static_cast<std::uint32_t>(digit);
                    }
                    _pos += 4;
                    return true;
                };
                std::uint32_t unit = 0;
                if (!readHex(unit)) {
                    Fail("bad \\u escape");
                    return false;
                }
                // A low surrogate is valid only as the second half of a pair, which the branch
                // below consumes, so one met here has no partner.
                if (unit >= 0xDC00 && unit <= 0xDFFF) {
                    Fail("lone surrogate in a string");
                    return false;
                }
                if (unit >= 0xD800 && unit <= 0xDBFF) {
                    std::uint32_t low = 0;
                    if (_pos + 2 > _text.size() || _text[_pos] != '\\' || _text[_pos + 1] != 'u') {
                        Fail("lone surrogate in a string");
                        return false;
                    }
                    _pos += 2;
                    if (!readHex(low) || low < 0xDC00 || low > 0xDFFF) {
                        Fail("lone surrogate in a string");
                        return false;
                    }
                    unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                }
                AppendUtf8(scratch, unit);
                break;
            }
            default:
                Fail("bad escape in a string");
                return false;
            }
        } else {
            // A length of 0 marks a malformed sequence; otherwise the whole sequence is passed
            // over at once.
            const std::size_t length = Utf8SequenceLength(_text, _pos);
            if (length == 0) {
                Fail("invalid UTF-8 in a string");
                return false;
            }
            if (escaped)
                scratch.append(_text.substr(_pos, length));
            _pos += length;
        }
    }
    // A string costs no more than the text it lies in, so its length is judged once, at its end.
    if ((escaped ? scratch.size() : _pos - start) > _limits.maxStringBytes) {
        Fail("string longer than " + std::to_string(_limits.maxStringBytes) + " bytes");
        return false;
    }
    // A view of scratch lasts only until the caller reuses or destroys that buffer. The cursor is
    // still on the closing quote here, so the quote is left out of the view and stepped over
    // afterwards.
    out = escaped ? std::string_view(scratch) : _text.substr(start, _pos - start);
    ++_pos;
    return true;
}

// Checks the grammar only and leaves conversion to the caller. It stops at the first character
// that cannot continue the number, so in 1.5x the x is refused by the next separator check.
bool JsonObjectReader::ReadNumber(std::string_view& token, bool& integral) {
    SkipSpace();
    const std::size_t start = _pos;
    auto digits = [this] {
        const std::size_t from = _pos;
        while (_pos < _text.size() && IsDigit(_text[_pos]))
            ++_pos;
        return _pos - from;
    };
    if (_pos < _text.size() && _text[_pos] == '-')
        ++_pos;
    if (_pos >= _text.size() || !IsDigit(_text[_pos])) {
        Fail("expected a number");
        return false;
    }
    // A leading zero must be the whole integer part: 0, -0 and 0.5 pass, 01 does not.
    if (_text[_pos] == '0') {
        ++_pos;
        if (_pos < _text.size() && IsDigit(_text[_pos])) {
            Fail("number with a leading zero");
            return false;
        }
    } else {
        digits();
    }
    integral = true;
    if (_pos < _text.size() && _text[_pos] == '.') {
        ++_pos;
        // A fraction or exponent makes the token non-integral even if its value is whole, so 1.0
        // and 1e3 are refused for an integer field.
        integral = false;
        if (digits() == 0) {
            Fail("malformed number");
            return false;
        }
    }
    if (_pos < _text.size() && (_text[_pos] == 'e' || _text[_pos] == 'E')) {
        ++_pos;
        integral = false;
        if (_pos < _text.size() && (_text[_pos] == '+' || _text[_pos] == '-'))
            ++_pos;
        if (digits() == 0) {
            Fail("malformed number");
            return false;
        }
    }
    token = _text.substr(start, _pos - start);
    return true;
}

void JsonObjectReader::Value(std::int32_t& value) {
    std::string_view token;
    bool integral = false;
    if (!ReadNumber(token, integral))
        return;
    if (!integral) {
        Fail("expected an integer");
        return;
    }
    std::int32_t parsed = 0;
    const auto result = std::from_chars(token.data(), token.data() + token.size(), parsed);
    // Covers overflow, for example 2147483648, which is one more than the largest 32-bit value.
    // The field is assigned only after this check, so a refused number leaves it unchanged.
    if (result.ec != std::errc() || result.ptr != token.data() + token.size()) {
        Fail("integer out of range");
        return;
    }
    value = parsed;
}

void JsonObjectReader::Value(float& value) {
    std::string_view token;
    bool integral = false;
    if (!ReadNumber(token, integral))
        return;
    float parsed = 0.0f;
    const auto result = std::from_chars(token.data(), token.data() + token.size(), parsed);
    // std::from_chars reports the same error for too large and too small, so the token's magnitude
    // decides: 1e-50 becomes zero, keeping its sign, and 1e50 is refused.
    if (result.ec == std::errc::result_out_of_range && BelowOne(token)) {
        parsed = token[0] == '-' ? -0.0f : 0.0f;
    } else if (result.ec != std::errc() || result.ptr != token.data() + token.size()) {
        Fail("number out of float range");
        return;
    }
    value = parsed;
}

void JsonObjectReader::Value(bool& value) {
    SkipSpace();
    // The cursor never passes the end of the text, so substr cannot throw; near the end it returns
    // a shorter piece that fails to match.
    if (_text.substr(_pos, 4) == "true") {
        _pos += 4;
        value = true;
    } else if (_text.substr(_pos, 5) == "false") {
        _pos += 5;
        value = false;
    } else {
        Fail("expected true or false");
    }
}

void JsonObjectReader::Value(std::string& value) {
    SkipSpace();
    if (_pos >= _text.size() || _text[_pos] != '"') {
        Fail("expected a string");
        return;
    }
    std::string scratch;
    std::string_view text;
    if (ReadString(text, scratch))
        value.assign(text);
}

// Checks and discards one value of an undeclared key. It calls itself for nested containers, where
// repeated keys and the depth, length and string limits are enforced as for declared ones.
bool JsonObjectReader::SkipValue() {
    SkipSpace();
    if (_pos >= _text.size()) {
        Fail("expected a value");
        return false;
    }
    const char ch = _text[_pos];
    if (ch == '{') {
        if (!BeginObject())
            return false;
        bool first = true;
        while (NextKey(first))
            if (!NoteKey() || !SkipValue())
                return false;
        // The loop ends at the closing brace or on a fault inside NextKey, and only Failed tells
        // the two apart.
        return !Failed();
    }
    if (ch == '[') {
        if (!BeginArray())
            return false;
        bool first = true;
        std::size_t count = 0;
        while (NextElement(first, count++))
            if (!SkipValue())
                return false;
        return !Failed();
    }
    if (ch == '"') {
        std::string scratch;
        std::string_view text;
        return ReadString(text, scratch);
    }
    if (ch == 't' || ch == 'f') {
        bool ignored = false;
        Value(ignored);
        return !Failed();
    }
    // Only skipped values may be null; the typed readers have no case for it and report a fault.
    if (_text.substr(_pos, 4) == "null") {
        _pos += 4;
        return true;
    }
    // Ignored numbers still have to be numbers a float can hold, as for every other reader of this text.
    float ignored = 0.0f;
    // This is also where an unknown character ends up, so a stray letter or bracket is reported as
    // "expected a number".
    Value(ignored);
    return !Failed();
}

} // namespace host
