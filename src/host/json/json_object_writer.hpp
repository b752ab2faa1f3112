// Writes an object's declared fields as compact JSON text: keys in declaration order, every field present,
// no white space. A type takes part by declaring its fields with a static template
// `DeclareFields(fields, self)` that calls `fields.Field("name", self.member)` once per member, in order.
#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace host {

/// A record type `T` that lists its serializable fields for the archive `Fields`.
template <class T, class Fields>
concept DeclaresJsonFields = std::is_class_v<std::remove_const_t<T>> && requires(Fields& fields, T& self) {
    std::remove_const_t<T>::DeclareFields(fields, self);
};

class JsonObjectWriter {
public:
    /// Compact JSON text of `object`. Floats are written as the shortest decimal text that reads back to
    /// the identical 32-bit value; a non-finite float is written as null (which no reader takes as a number).
    template <class T> static std::string Write(const T& object) {
        JsonObjectWriter writer;
        writer.Value(object);
        writer._text.resize(writer._size);
        return std::move(writer._text);
    }

    template <class T> void Field(std::string_view key, const T& value) {
        Key(key);
        Value(value);
    }

    void Value(std::int32_t value);
    void Value(float value);
    void Value(bool value);
    void Value(std::string_view value);
    void Value(const std::string& value) { Value(std::string_view(value)); }

    /// Enumerations are written as their integer value, never as a name.
    template <class E>
        requires std::is_enum_v<E>
    void Value(E value) {
        static_assert(std::is_same_v<std::underlying_type_t<E>, std::int32_t>,
                      "stored enumerations are 32-bit signed integers");
        Value(static_cast<std::int32_t>(value));
    }

    template <class T>
        requires DeclaresJsonFields<const T, JsonObjectWriter>
    void Value(const T& object) {
        Put('{');
        T::DeclareFields(*this, object);
        Put('}');
    }

    template <class T> void Value(const std::vector<T>& list) {
        Put('[');
        for (const T& item : list) {
            Separate();
            Value(item);
        }
        Put(']');
    }

private:
    // The text grows in `_text` beyond `_size` and is cut to `_size` at the end: appending through a
    // cursor is several times faster than std::string's own appends for the many short pieces of JSON.
    JsonObjectWriter() : _text(1024, '\0') {}
    char* Room(std::size_t count) {
        if (_size + count > _text.size())
            _text.resize(2 * (_size + count));
        return _text.data() + _size;
    }
    void Put(char ch) {
        *Room(1) = ch;
        ++_size;
    }
    void Put(std::string_view piece) {
        char* at = Room(piece.size());
        for (char ch : piece)
            *at++ = ch;
        _size += piece.size();
    }
    void PutEscaped(std::string_view value);
    void Key(std::string_view key);
    void Separate() {
        if (_size > 0 && _text[_size - 1] != '{' && _text[_size - 1] != '[')
            Put(',');
    }

    std::string _text;
    std::size_t _size = 0;
};

} // namespace host
