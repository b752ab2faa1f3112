// `vantorel advise --level N --design FILE [--json] [--out FILE] [--max-edits K]`: the editor's advice
// headless. Tries small changes of the design in the game's own test run, prints each change with its
// outcome, writes the best design, and checks the best once more in the editor scene's own run.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace app {

struct AdviseOptions {
    std::int32_t level = 0;
    std::filesystem::path design;
    bool json = false;
    std::optional<std::filesystem::path> out;
    int maxEdits = 2;
};

struct AdviseOptionsResult {
    std::optional<AdviseOptions> options;
    std::string error;
};

AdviseOptionsResult ParseAdviseOptions(const std::vector<std::string>& args);

/// 0 when a better design was found (and written with --out), 1 when none was, 2 for bad arguments, a
/// design file that cannot be read or is not a design, and levels that cannot be played.
int RunAdviseCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace app
