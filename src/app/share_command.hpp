// `vantorel share DESIGN.json [--level N] [--with-ghost [--data-dir DIR]]` prints a design's share code;
// `vantorel share --read CODE [--out FILE] [--json]` prints (or writes) the car a code holds and its check.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace app {

struct ShareOptions {
    std::optional<std::filesystem::path> design; ///< share this design file
    std::optional<std::string> code;             ///< or read this code
    std::int32_t level = 1;                      ///< the level the shared design is for
    bool withGhost = false;                      ///< add the level's stored ghost of the best run
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::filesystem::path> out; ///< write the read design here instead of printing it
    bool json = false;                        ///< the check as one JSON object
};

struct ShareOptionsResult {
    std::optional<ShareOptions> options;
    std::string error;
};

/// Parses the words after "share".
ShareOptionsResult ParseShareOptions(const std::vector<std::string>& args);

/// The command, with the exit codes of `check`: 0 for a code printed or a car read (ready to launch or
/// not), 1 when the design or the code cannot be read or the file not written (the reason on `err`), 2
/// for bad arguments.
int RunShareCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace app
