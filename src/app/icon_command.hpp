// The icon command: writes the game's icon as a PNG file (the browser build's home-screen icons).
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace app {

/// `icon FILE.png --size N`: 0 when written, 1 when the file cannot be written, 2 for bad arguments.
int RunIconCommand(const std::vector<std::string>& args, std::ostream& err);

} // namespace app
