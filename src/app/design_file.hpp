// Reading a design file for the command-line tools, with the system's reason when it cannot be read.
#pragma once

#include "game/domain/editable_blueprint.hpp"

#include <filesystem>
#include <optional>
#include <string>

namespace app {

/// The file's text, refusing files far larger than any design before reading them whole; null with
/// "cannot open X: reason" or "cannot read X: reason" in `error`.
std::optional<std::string> ReadDesignFile(const std::filesystem::path& path, std::string& error);

/// The file read as above and read as a design; null with the reading's reason or "X is not a design:
/// reason" in `error`.
std::optional<game::EditableBlueprint> ReadDesign(const std::filesystem::path& path, std::string& error);

} // namespace app
