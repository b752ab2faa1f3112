// Flag-by-flag reading of a command's arguments.
#include "app/command_args.hpp"

#include <charconv>

namespace app {

std::optional<std::int32_t> ParseWholeNumber(std::string_view text, std::int32_t lowest,
                                             std::int32_t highest) {
    std::int32_t value = 0;
    const char* last = text.data() + text.size();
    const auto [end, fault] = std::from_chars(text.data(), last, value);
    if (fault != std::errc() || end != last || value < lowest || value > highest)
        return std::nullopt;
    return value;
}

std::optional<std::string> CommandArgs::TakeValue() {
    if (_index + 1 >= _args.size())
        return std::nullopt;
    return _args[++_index];
}

std::optional<std::int32_t> CommandArgs::TakeNumber(std::int32_t lowest, std::int32_t highest) {
    const std::optional<std::string> value = TakeValue();
    return value ? ParseWholeNumber(*value, lowest, highest) : std::nullopt;
}

bool LevelDesignFlags::Take(CommandArgs& walk, std::string& error) {
    if (walk.Flag() == "--level") {
        const std::optional<std::int32_t> number = walk.TakeNumber();
        if (!number) {
            error = "--level needs a level number";
            return true;
        }
        level = *number;
        haveLevel = true;
        return true;
    }
    if (walk.Flag() == "--design") {
        const std::optional<std::string> file = walk.TakeValue();
        if (!file) {
            error = "--design needs a design file";
            return true;
        }
        design = *file;
        haveDesign = true;
        return true;
    }
    return false;
}

std::string LevelDesignFlags::Missing() const {
    if (!haveLevel)
        return "missing --level N";
    if (!haveDesign)
        return "missing --design FILE";
    return {};
}

} // namespace app
