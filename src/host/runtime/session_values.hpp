// Values one run of the game carries from scene to scene and never stores: the runtime owns them and hands
// them to every scene beside its other services.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace host {

/// Integers and texts by name, for the life of their owner (one frame stepper, so one run of the game).
class SessionValues {
public:
    std::optional<std::int32_t> GetInt(std::string_view key) const {
        const auto found = _ints.find(key);
        return found != _ints.end() ? std::optional<std::int32_t>(found->second) : std::nullopt;
    }
    void SetInt(std::string_view key, std::int32_t value) { _ints.insert_or_assign(std::string(key), value); }

    /// The text under `key`, which then leaves the session: a value meant for one scene start.
    std::optional<std::string> TakeText(std::string_view key) {
        const auto found = _texts.find(key);
        if (found == _texts.end())
            return std::nullopt;
        std::string text = std::move(found->second);
        _texts.erase(found);
        return text;
    }
    void SetText(std::string_view key, std::string text) {
        _texts.insert_or_assign(std::string(key), std::move(text));
    }

private:
    std::map<std::string, std::int32_t, std::less<>> _ints;
    std::map<std::string, std::string, std::less<>> _texts;
};

} // namespace host
