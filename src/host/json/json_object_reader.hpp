// Reads JSON text back into an object's declared fields (see json_object_writer.hpp for the declaration
// form). Hostile text is expected: every fault is a short reason, never an exception or a crash.
#pragma once

#include "host/json/json_object_writer.hpp"

#include <cstddef>
#include <cstdint>
#include <forward_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_set>
#include <vector>

namespace host {

/// Caps on what a reader accepts, so that a damaged or hostile text costs bounded time and memory.
struct JsonReadLimits {
    std::size_t maxTextBytes = 1 << 20;
    int maxDepth = 32;                    ///< nested arrays and objects, the root object counting as 1
    std::size_t maxArrayLength = 4096;    ///< elements in any one array
    std::size_t maxStringBytes = 1 << 16; ///< decoded bytes of any one string or key
};

class JsonObjectReader {
public:
    /// Reads `text`, which must hold exactly one JSON object, into `object`. Keys that `object` declares
    /// take the stored values; absent keys leave their fields as they were; other keys are checked for
    /// syntax and ignored. A key given twice in one object rejects the text, since readers disagree on
    /// which of the two counts. A leading byte order mark is named as such. Returns the empty string on
    /// success, otherwise a short reason; `object` may then be partly filled, so read into a scratch value.
    /// Checks the whole text: bad syntax anywhere, or a number beyond the float range, rejects it.
    template <class T>
    static std::string Read(std::string_view text, T& object, const JsonReadLimits& limits = {}) {
        JsonObjectReader reader(text, limits);
        if (reader.Start()) {
            reader.Value(object);
            reader.Finish();
        }
        return std::move(reader._error);
    }

    /// Called by the declared fields: reads the value of the current key when `key` names it.
    template <class T> void Field(std::string_view key, T& value) {
        const unsigned index = _fieldIndex++;
        if (_matched || key != _key)
            return;
        _matched = true;
        // A declared key is known by its place in the declaration: one bit per field, no string kept.
        const std::uint64_t bit = index < 64 ? std::uint64_t{1} << index : 0;
        if (bit == 0 ? !NoteKey() : (*_declaredSeen & bit) != 0) {
            if (bit != 0)
                FailRepeatedKey(_key);
            return;
        }
        *_declaredSeen |= bit;
        std::uint64_t* const seen = _declaredSeen;
        const unsigned next = _fieldIndex;
        Value(value);
        // A nested object leaves its own key state behind; this key is done either way.
        _declaredSeen = seen;
        _fieldIndex = next;
        _matched = true;
    }

    void Value(std::int32_t& value);
    void Value(float& value);
    void Value(bool& value);
    void Value(std::string& value);

    template <class E>
        requires std::is_enum_v<E>
    void Value(E& value) {
        static_assert(std::is_same_v<std::underlying_type_t<E>, std::int32_t>,
                      "stored enumerations are 32-bit signed integers");
        auto raw = static_cast<std::int32_t>(value);
        Value(raw);
        value = static_cast<E>(raw);
    }

    template <class T>
        requires DeclaresJsonFields<T, JsonObjectReader>
    void Value(T& object) {
        if (!BeginObject())
            return;
        std::uint64_t declared = 0;
        bool first = true;
        while (NextKey(first)) {
            _matched = false;
            _declaredSeen = &declared;
            _fieldIndex = 0;
            T::DeclareFields(*this, object);
            if (!_matched && NoteKey())
                SkipValue();
            if (Failed())
                return;
        }
    }

    template <class T> void Value(std::vector<T>& list) {
        if (!BeginArray())
            return;
        list.clear();
        bool first = true;
        while (NextElement(first, list.size())) {
            T item{};
            Value(item);
            if (Failed())
                return;
            list.push_back(std::move(item));
        }
    }

private:
    JsonObjectReader(std::string_view text, const JsonReadLimits& limits) : _text(text), _limits(limits) {}

    bool Failed() const { return !_error.empty(); }
    void Fail(std::string_view reason);
    bool Start();
    void Finish();
    void SkipSpace();
    bool BeginObject();
    bool BeginArray();
    /// Moves to the next key of the open object and makes it current; false at its end or on a fault.
    bool NextKey(bool& first);
    /// Moves to the next element of the open array; false at its end or on a fault.
    bool NextElement(bool& first, std::size_t count);
    bool ReadString(std::string_view& out, std::string& scratch);
    bool ReadNumber(std::string_view& token, bool& integral);
    bool SkipValue();
    /// Records the current key in its object; false, with the reason, when the object already had it.
    /// Declared keys are recorded by Field instead.
    bool NoteKey();
    void FailRepeatedKey(std::string_view key);

    /// The keys met so far in one open object. Views into the text where the key had no escapes, so the
    /// usual few keys per object cost no allocation; a hash set takes over for objects with many keys.
    struct SeenKeys {
        std::vector<std::string_view> list;
        std::unordered_set<std::string_view> set;
        std::forward_list<std::string> decoded; ///< nodes never move, so views of them stay good
        void Clear() {
            list.clear();
            if (!set.empty())
                set.clear();
            decoded.clear();
        }
    };

    std::string_view _text;
    JsonReadLimits _limits;
    std::size_t _pos = 0;
    int _depth = 0;
    std::string _error;
    std::string_view _key;
    std::vector<std::string> _keyScratch; ///< decoded escaped keys, one buffer per depth
    std::vector<SeenKeys> _seenKeys;      ///< one per depth reached so far
    bool _matched = false;
    bool _keyEscaped = false;               ///< the current key was decoded into scratch space
    std::uint64_t* _declaredSeen = nullptr; ///< the declared fields met so far in the current object
    unsigned _fieldIndex = 0;               ///< the place of the next declared field
};

} // namespace host
