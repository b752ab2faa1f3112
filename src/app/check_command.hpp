// `vantorel check DESIGN.json [--json] [--level N]`: reads a stored design and prints its metrics and its
// pre-launch messages, one per line or as one JSON object, under the default rules or a level's.
#pragma once

#include "game/domain/blueprint_metrics.hpp"
#include "game/domain/build_rules.hpp"
#include "game/domain/s0_prototype_config.hpp"

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace app {

struct CheckOptions {
    std::filesystem::path design;
    bool json = false;
    /// The rules to check against; empty means the default rules. `--level N` sets the rules the editor
    /// plays level N under (its budget and part caps).
    std::optional<game::BuildRules> rules;
};

struct CheckOptionsResult {
    std::optional<CheckOptions> options;
    std::string error;
};

/// Parses the words after "check": DESIGN.json [--json] [--level N], N a level of the table.
CheckOptionsResult ParseCheckOptions(const std::vector<std::string>& args);

struct CheckReport {
    std::string id;
    game::BlueprintMetrics metrics{0.0f, 0.0f, 0.0f, {}};
    std::vector<std::string> messages; ///< empty when the design may launch
};

/// Reads a stored design text and checks it. Null, with the reason in `error`, when the text is not a
/// design.
std::optional<CheckReport> CheckDesignText(std::string_view text, const game::BuildRules& rules,
                                           const game::S0PrototypeConfig& config, std::string& error);

/// "name value" lines (then one "message TEXT" line per pre-launch message), or one JSON object.
void PrintCheckReport(const CheckReport& report, bool json, std::ostream& out);

/// The command: 0 when the file holds a design (ready or not), 1 when it cannot be read as one (the
/// reason on `err`), 2 for bad arguments.
int RunCheckCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace app
