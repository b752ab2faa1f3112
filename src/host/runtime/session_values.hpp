// Values one run of the game carries from scene to scene and never stores: the runtime owns them and hands
// them to every scene beside its other services.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace host {

/// Integers by name, for the life of their owner (one frame stepper, so one run of the game).
class SessionValues {
public:
    std::optional<std::int32_t> GetInt(std::string_view key) const {
        const auto found = _ints.find(key);
        return found != _ints.end() ? std::optional<std::int32_t>(found->second) : std::nullopt;
    }
    void SetInt(std::string_view key, std::int32_t value) { _ints.insert_or_assign(std::string(key), value); }

private:
    std::map<std::string, std::int32_t, std::less<>> _ints;
};

} // namespace host
