// Reading a command's arguments: the walk from flag to flag with their values, and whole numbers written in
// full.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

/// `text` as a whole number from `lowest` to `highest`: digits with an optional leading '-', nothing
/// before or after; nothing for anything else.
std::optional<std::int32_t> ParseWholeNumber(std::string_view text,
                                             std::int32_t lowest = std::numeric_limits<std::int32_t>::min(),
                                             std::int32_t highest = std::numeric_limits<std::int32_t>::max());

/// Walks the arguments flag by flag; a flag's value is the argument after it and is passed over once taken.
class CommandArgs {
public:
    /// `args` must outlive the walk.
    explicit CommandArgs(const std::vector<std::string>& args) : _args(args) {}

    /// Moves to the next flag; false past the last argument.
    bool Next() { return ++_index < _args.size(); }
    const std::string& Flag() const { return _args[_index]; }
    /// The argument after the flag, taken; nothing when the flag is the last argument.
    std::optional<std::string> TakeValue();
    /// The value as a whole number from `lowest` to `highest`, taken; nothing when it is missing or is not
    /// one.
    std::optional<std::int32_t> TakeNumber(std::int32_t lowest = std::numeric_limits<std::int32_t>::min(),
                                           std::int32_t highest = std::numeric_limits<std::int32_t>::max());

private:
    const std::vector<std::string>& _args;
    std::size_t _index = static_cast<std::size_t>(-1);
};

} // namespace app
