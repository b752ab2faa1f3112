// The check tool: a design file's metrics and pre-launch messages, as text lines or one JSON object.
#include "app/check_command.hpp"

#include "app/command_args.hpp"
#include "app/design_file.hpp"
#include "game/build/editor/editor_build_rules.hpp"
#include "game/domain/blueprint_json.hpp"
#include "game/domain/blueprint_metrics_calculator.hpp"
#include "game/domain/preflight_validator.hpp"
#include "game/domain/text_format.hpp"
#include "game/flow/s2_level_catalog.hpp"
#include "host/json/json_object_writer.hpp"

#include <algorithm>

namespace app {

namespace {

// Figures go through the game's one fixed-point formatter, as the player's texts do.
std::string Fixed(float value, int decimals) {
    return game::FormatFixed(static_cast<double>(value), decimals);
}

// The JSON form of a report: floats exact, keys in this order.
struct JsonPoint {
    float x = 0.0f;
    float y = 0.0f;
    // S is deduced, so one declaration serves a const report as well as a writable one. The
    // strings are the keys in the output; renaming one changes what readers of the JSON must look
    // for.
    template <class F, class S> static void DeclareFields(F& fields, S& self) {
        fields.Field("x", self.x);
        fields.Field("y", self.y);
    }
};

// PrintCheckReport fills this by position, so the order of the members must match that brace list.
// Mass, cost and power are neighbouring floats: swapping two of them here would still compile and
// put the figures under the wrong keys.
struct JsonReport {
    std::string id;
    float mass = 0.0f;
    float cost = 0.0f;
    float power = 0.0f;
    JsonPoint centerOfMass;
    bool ready = false;
    std::vector<std::string> messages;
    template <class F, class S> static void DeclareFields(F& fields, S& self) {
        fields.Field("id", self.id);
        fields.Field("mass", self.mass);
        fields.Field("cost", self.cost);
        fields.Field("power", self.power);
        fields.Field("centerOfMass", self.centerOfMass);
        fields.Field("ready", self.ready);
        fields.Field("messages", self.messages);
    }
};

// A design's name is any text; escaped, it cannot start a line of its own or end the "id" line early.
std::string EscapeForLine(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        // Plain char may be signed, and then a UTF-8 byte such as 0xC3 would be negative and pass
        // the test for values under 0x20. As unsigned it is 195 and is copied unchanged.
        const auto byte = static_cast<unsigned char>(ch);
        // U+0085 (next line), U+2028 and U+2029 (line and paragraph separators) end a line for many
        // readers just as '\n' does.
        const std::string_view rest = text.substr(i);
        if (rest.starts_with("\xC2\x85") || rest.starts_with("\xE2\x80\xA8") ||
            rest.starts_with("\xE2\x80\xA9")) {
            out += rest[0] == '\xC2' ? "\\u0085" : rest[2] == '\xA8' ? "\\u2028" : "\\u2029";
            // Skips the bytes after the first, as the loop's own step covers that one: 1 more for
            // the two bytes of U+0085, 2 more for the three of U+2028 and U+2029.
            i += rest[0] == '\xC2' ? 1 : 2;
            continue;
        }
        if (ch == '\\') {
            // Doubled so the output stays unambiguous: a name holding a backslash and an n prints
            // two backslashes and an n, while a real line break prints only one backslash.
            out += "\\\\";
        } else if (ch == '\n') {
            out += "\\n";
        } else if (ch == '\r') {
            out += "\\r";
        } else if (ch == '\t') {
            out += "\\t";
        } else if (byte < 0x20 || byte == 0x7F) {
            static constexpr char Hex[] = "0123456789abcdef";
            out += "\\x";
            // The high half of the byte, then the low half: 0x1B gives 1 and 11, written as \x1b.
            out += Hex[byte >> 4];
            out += Hex[byte & 0xF];
        } else {
            out += ch;
        }
    }
    return out;
}

} // namespace

CheckOptionsResult ParseCheckOptions(const std::vector<std::string>& args) {
    CheckOptions options;
    // Kept apart from the path because an empty argument is accepted as the design, so an empty
    // path does not mean that none was given.
    bool haveDesign = false;
    auto fail = [](std::string message) { return CheckOptionsResult{std::nullopt, std::move(message)}; };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--json") {
            options.json = true;
        } else if (arg == "--level") {
            if (i + 1 == args.size())
                return fail("--level needs a level number");
            // Stepping i here consumes the value, so the loop does not read it again as a design
            // file. With several --level flags the last sets the rules, but each number must be
            // valid.
            const std::string& word = args[++i];
            const std::optional<std::int32_t> levelId =
                ParseWholeNumber(word, 1, game::S2LevelCatalog::Count());
            if (!levelId)
                return fail("no level " + word + " (levels are 1.." +
                            std::to_string(game::S2LevelCatalog::Count()) + ")");
            // The rules the editor builds this level under.
            options.rules = game::EditorBuildRules(game::BuildRules{}, game::S2LevelCatalog::Get(*levelId),
                                                   game::S0PrototypeConfig{});
        } else if (arg.starts_with("-") && arg != "-") {
            // A lone "-" gets past this test and is taken as the design's path.
            return fail("unknown argument: " + arg);
        } else if (haveDesign) {
            return fail("only one design file, got a second: " + arg);
        } else {
            options.design = arg;
            haveDesign = true;
        }
    }
    // Tested after the loop, so flags may stand before or after the design.
    if (!haveDesign)
        return fail("missing DESIGN.json");
    return CheckOptionsResult{options, {}};
}

std::optional<CheckReport> CheckDesignText(std::string_view text, const game::BuildRules& rules,
                                           const game::S0PrototypeConfig& config, std::string& error) {
    game::BlueprintReadResult read = game::BlueprintJson::Read(text);
    if (!read) {
        error = read.error;
        return std::nullopt;
    }
    const game::EditableBlueprint& design = *read.blueprint;
    // The metrics come from the runtime form of the design, the messages from the editable one.
    // Both use the same config, so figures and verdict rest on the same settings.
    return CheckReport{
        design.id,
        game::BlueprintMetricsCalculator::Calculate(design.ToRuntime(), config),
        game::PreflightValidator::Validate(design, config, rules),
    };
}

void PrintCheckReport(const CheckReport& report, bool json, std::ostream& out) {
    const game::BlueprintMetrics& m = report.metrics;
    if (json) {
        // The JSON carries the raw floats and each message as often as it was reported; the text
        // form below prints three decimals and folds repeats.
        const JsonReport value{report.id,
                               m.Mass(),
                               m.Cost(),
                               m.Power(),
                               {m.CenterOfMass().x, m.CenterOfMass().y},
                               report.messages.empty(),
                               report.messages};
        out << host::JsonObjectWriter::Write(value) << '\n';
        return;
    }
    out << "id " << EscapeForLine(report.id) << '\n'
        << "mass " << Fixed(m.Mass(), 3) << '\n'
        << "cost " << Fixed(m.Cost(), 3) << '\n'
        << "power " << Fixed(m.Power(), 3) << '\n'
        << "centerOfMass " << Fixed(m.CenterOfMass().x, 3) << ' ' << Fixed(m.CenterOfMass().y, 3) << '\n'
        << "ready " << (report.messages.empty() ? "true" : "false") << '\n';
    // A finding repeated per node or beam is one line with its count: a hostile design can repeat one
    // a thousand times.
    std::vector<std::pair<std::string_view, int>> distinct;
    // The views point into report.messages, which outlives this list. Messages keep the order in
    // which they first appear: A, B, A prints "message A (x2)" and then "message B".
    for (const std::string& message : report.messages) {
        const auto seen = std::find_if(distinct.begin(), distinct.end(),
                                       [&message](const auto& entry) { return entry.first == message; });
        if (seen != distinct.end())
            ++seen->second;
        else
            distinct.emplace_back(message, 1);
    }
    for (const auto& [message, count] : distinct) {
        out << "message " << message;
        if (count > 1)
            out << " (x" << count << ')';
        out << '\n';
    }
}

// Each stage stops the command with its own message on err, and PrintCheckReport runs last, so out
// stays empty unless the file was read as a design.
int RunCheckCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const CheckOptionsResult parsed = ParseCheckOptions(args);
    if (!parsed.options) {
        err << "vantorel check: " << parsed.error
            << "\nusage: vantorel check DESIGN.json [--json] [--level N]\n";
        return 2;
    }
    const CheckOptions& options = *parsed.options;
    const game::BuildRules rules = options.rules.value_or(game::BuildRules{});
    const game::S0PrototypeConfig config;

    std::string error;
    const std::optional<std::string> text = ReadDesignFile(options.design, error);
    if (!text) {
        err << "vantorel check: " << error << '\n';
        return 1;
    }
    const std::optional<CheckReport> report = CheckDesignText(*text, rules, config, error);
    if (!report) {
        err << "vantorel check: " << options.design.string() << " is not a design: " << error << '\n';
        return 1;
    }
    PrintCheckReport(*report, options.json, out);
    return 0;
}

} // namespace app
