// Flag-by-flag reading of a command's arguments.
#include "app/command_args.hpp"

#include <charconv>

namespace app {

std::optional<std::int32_t> ParseWholeNumber(std::string_view text, std::int32_t lowest,
                                             std::int32_t highest) {
    std::int32_t value = 0;
    const char* last = text.data() + text.size();
    const auto [end, fault] = std::from_chars(text.data(), last, value);
    // from_chars reports empty text and overflow through fault; end differs from last when
    // something follows the digits, as in "12x".
    if (fault != std::errc() || end != last || value < lowest || value > highest)
        return std::nullopt;
    return value;
}

std::optional<std::string> CommandArgs::TakeValue() {
    if (_index + 1 >= _args.size())
        return std::nullopt;
    // Moving the index makes the following Next() land past the value; TakeNumber consumes its
    // word even when it is no number.
    return _args[++_index];
}

std::optional<std::int32_t> CommandArgs::TakeNumber(std::int32_t lowest, std::int32_t highest) {
    const std::optional<std::string> value = TakeValue();
    return value ? ParseWholeNumber(*value, lowest, highest) : std::nullopt;
}

} // namespace app
