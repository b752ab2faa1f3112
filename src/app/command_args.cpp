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

std::string ReadLevelDesignFlags(const std::vector<std::string>& args, LevelDesignFlags& flags,
                                 const TakeToolFlag& takeOther) {
    bool haveLevel = false;
    bool haveDesign = false;
    CommandArgs walk(args);
    while (walk.Next()) {
        const std::string& flag = walk.Flag();
        if (flag == "--level") {
            const std::optional<std::int32_t> level = walk.TakeNumber();
            if (!level)
                return "--level needs a level number";
            flags.level = *level;
            haveLevel = true;
        } else if (flag == "--design") {
            const std::optional<std::string> design = walk.TakeValue();
            if (!design)
                return "--design needs a design file";
            flags.design = *design;
            haveDesign = true;
        } else if (flag == "--json") {
            flags.json = true;
        } else if (const std::optional<std::string> error = takeOther(walk)) {
            if (!error->empty())
                return *error;
        } else {
            return "unknown argument: " + flag;
        }
    }
    if (!haveLevel)
        return "missing --level N";
    if (!haveDesign)
        return "missing --design FILE";
    return {};
}

} // namespace app
