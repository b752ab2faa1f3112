// The share tool: a design file to its share code, and a share code back to a design with its check.
#include "app/share_command.hpp"

#include "app/check_command.hpp"
#include "app/design_file.hpp"
#include "game/domain/blueprint_json.hpp"
#include "game/domain/share_code.hpp"
#include "game/flow/level_build_rules.hpp"
#include "game/flow/s2_level_catalog.hpp"

#include <charconv>
#include <fstream>

namespace app {

namespace {

constexpr const char* Usage =
    "usage: vantorel share DESIGN.json [--level N] [--with-ghost] [--data-dir DIR]\n"
    "       vantorel share --read CODE [--out FILE] [--json]\n";

bool ParseLevel(const std::string& word, std::int32_t& level) {
    const auto [end, fault] = std::from_chars(word.data(), word.data() + word.size(), level);
    return fault == std::errc() && end == word.data() + word.size() && level >= 1 &&
           level <= game::S2LevelCatalog::Count();
}

int ShareDesign(const ShareOptions& options, std::ostream& out, std::ostream& err) {
    std::string error;
    const std::optional<std::string> text = ReadDesignFile(*options.design, error);
    if (!text) {
        err << "vantorel share: " << error << '\n';
        return 1;
    }
    game::BlueprintReadResult read = game::BlueprintJson::Read(*text);
    if (!read) {
        err << "vantorel share: " << options.design->string() << " is not a design: " << read.error << '\n';
        return 1;
    }
    game::SharedCar car{options.level, std::move(*read.blueprint), {}};
    const game::ShareCodeWriteResult code = game::ShareCode::Write(car);
    if (!code) {
        err << "vantorel share: " << options.design->string() << " cannot be shared: " << code.error << '\n';
        return 1;
    }
    out << *code.code << '\n';
    return 0;
}

int ReadCode(const ShareOptions& options, std::ostream& out, std::ostream& err) {
    const game::ShareCodeReadResult read =
        game::ShareCode::Read(*options.code, game::S2LevelCatalog::Count());
    if (!read) {
        err << "vantorel share: " << read.error << '\n';
        return 1;
    }
    const game::SharedCar& car = *read.car;
    const std::string designText = game::BlueprintJson::Write(car.design);
    if (options.out) {
        std::ofstream file(*options.out, std::ios::binary | std::ios::trunc);
        file << designText << '\n';
        file.close();
        if (!file) {
            err << "vantorel share: cannot write " << options.out->string() << '\n';
            return 1;
        }
    }
    // The check the editor of the car's level makes before a launch.
    const game::BuildRules rules =
        game::LevelBuildRules(game::BuildRules{}, game::S2LevelCatalog::Get(car.levelId));
    std::string error;
    const std::optional<CheckReport> report =
        CheckDesignText(designText, rules, game::S0PrototypeConfig{}, error);
    if (!report) {
        err << "vantorel share: the car does not check: " << error << '\n';
        return 1;
    }
    if (!options.json) {
        if (!options.out)
            out << "design " << designText << '\n';
        out << "level " << car.levelId << '\n'
            << "exact " << (car.rounded ? "false" : "true") << '\n'
            << "ghost " << (car.ghost.empty() ? "false" : "true") << '\n';
    }
    PrintCheckReport(*report, options.json, out);
    return 0;
}

} // namespace

ShareOptionsResult ParseShareOptions(const std::vector<std::string>& args) {
    ShareOptions options;
    auto fail = [](std::string message) { return ShareOptionsResult{std::nullopt, std::move(message)}; };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (arg == "--read") {
            if (!hasValue)
                return fail("--read needs a share code");
            if (options.code)
                return fail("only one --read CODE");
            options.code = args[++i];
        } else if (arg == "--out") {
            if (!hasValue)
                return fail("--out needs a file to write");
            options.out = args[++i];
        } else if (arg == "--level") {
            if (!hasValue || !ParseLevel(args[i + 1], options.level))
                return fail("--level needs a level of the table (1.." +
                            std::to_string(game::S2LevelCatalog::Count()) + ")");
            ++i;
        } else if (arg == "--data-dir") {
            if (!hasValue)
                return fail("--data-dir needs a folder");
            options.dataDir = args[++i];
        } else if (arg == "--with-ghost") {
            options.withGhost = true;
        } else if (arg == "--json") {
            options.json = true;
        } else if (arg.starts_with("-") && arg != "-") {
            return fail("unknown argument: " + arg);
        } else if (options.design) {
            return fail("only one design file, got a second: " + arg);
        } else {
            options.design = arg;
        }
    }
    if (options.code && options.design)
        return fail("either a design file to share or --read CODE, not both");
    if (!options.code && !options.design)
        return fail("missing DESIGN.json or --read CODE");
    if (options.code && (options.withGhost || options.dataDir))
        return fail("--with-ghost and --data-dir go with a design file to share");
    if (options.design && (options.out || options.json))
        return fail("--out and --json go with --read CODE");
    return ShareOptionsResult{options, {}};
}

int RunShareCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const ShareOptionsResult parsed = ParseShareOptions(args);
    if (!parsed.options) {
        err << "vantorel share: " << parsed.error << '\n' << Usage;
        return 2;
    }
    return parsed.options->code ? ReadCode(*parsed.options, out, err)
                                : ShareDesign(*parsed.options, out, err);
}

} // namespace app
