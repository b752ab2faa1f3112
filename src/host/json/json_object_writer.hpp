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
        _text += '{';
        T::DeclareFields(*this, object);
        _text += '}';
    }

    template <class T> void Value(const std::vector<T>& list) {
        _text += '[';
        for (const T& item : list) {
            Separate();
            Value(item);
        }
        _text += ']';
    }

private:
    JsonObjectWriter() { _text.reserve(1024); }
    void Key(std::string_view key);
    void Separate();

    std::string _text;
};

} // namespace host
