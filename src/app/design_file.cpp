// Design files read whole, up to the reader's largest text.
#include "app/design_file.hpp"

#include "game/domain/blueprint_json.hpp"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <system_error>
#include <utility>

namespace app {

namespace {

// The system's reason, in the lower case of the rest of the line: "permission denied".
std::string Reason(int code) {
    std::string reason = std::generic_category().message(code);
    if (!reason.empty() && reason[0] >= 'A' && reason[0] <= 'Z')
        reason[0] = static_cast<char>(reason[0] - 'A' + 'a');
    return reason;
}

} // namespace

std::optional<std::string> ReadDesignFile(const std::filesystem::path& path, std::string& error) {
    errno = 0;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!file) {
        error = "cannot open " + path.string() + ": " + Reason(errno);
        return std::nullopt;
    }
    std::string text(game::BlueprintJson::MaxTextBytes + 1, '\0');
    const std::size_t read = std::fread(text.data(), 1, text.size(), file.get());
    if (std::ferror(file.get())) {
        // A folder opens and then fails here with "is a directory".
        error = "cannot read " + path.string() + ": " + Reason(errno);
        return std::nullopt;
    }
    text.resize(read);
    return text;
}

std::optional<game::EditableBlueprint> ReadDesign(const std::filesystem::path& path, std::string& error) {
    const std::optional<std::string> text = ReadDesignFile(path, error);
    if (!text)
        return std::nullopt;
    game::BlueprintReadResult read = game::BlueprintJson::Read(*text);
    if (!read) {
        error = path.string() + " is not a design: " + read.error;
        return std::nullopt;
    }
    return std::move(read.blueprint);
}

} // namespace app
