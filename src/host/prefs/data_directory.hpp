// Where the game keeps its files on this device.
#pragma once

#include <filesystem>
#include <optional>

namespace host {

/// The game's folder in the user's data home ($XDG_DATA_HOME, else ~/.local/share), created when missing.
/// None when no home folder is known or the folder cannot be created.
std::optional<std::filesystem::path> DefaultDataDirectory();

} // namespace host
