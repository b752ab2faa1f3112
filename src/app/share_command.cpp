// The share tool: a design file to its share code, and a share code back to a design with its check.
#include "app/share_command.hpp"

#include "app/check_command.hpp"
#include "app/design_file.hpp"
#include "game/build/editor/editor_build_rules.hpp"
#include "game/domain/blueprint_json.hpp"
#include "game/domain/share_code.hpp"
#include "game/domain/text_format.hpp"
#include "game/flow/s2_level_catalog.hpp"
#include "game/flow/s2_progress.hpp"
#include "game/ghost/ghost_codec.hpp"
#include "host/prefs/data_directory.hpp"
#include "host/prefs/preference_store.hpp"

#include <charconv>
#include <fstream>

namespace app {

namespace {

// Turns a design file into a share code, or a share code back into a design with its build check.
// RunShareCommand parses the words first, and ParseShareOptions lets through exactly one of design
// and code, so ShareDesign and ReadCode dereference theirs without a test. A ghost travels as
// packed bytes inside the shared car, and empty bytes mean there is none. Results go to out;
// helpers put the reason for a failure in an error string, which the caller prints on err with the
// tool's prefix.
constexpr const char* Usage =
    "usage: vantorel share DESIGN.json [--level N] [--with-ghost] [--data-dir DIR]\n"
    "       vantorel share --read CODE [--out FILE] [--json]\n";

// The end test refuses trailing characters, and from_chars takes no plus sign or leading blank:
// "3" parses, "3x" and "+3" do not. The number is stored before the range test, so a refused 0 is
// left in level; the caller drops its options in that case.
bool ParseLevel(const std::string& word, std::int32_t& level) {
    const auto [end, fault] = std::from_chars(word.data(), word.data() + word.size(), level);
    return fault == std::errc() && end == word.data() + word.size() && level >= 1 &&
           level <= game::S2LevelCatalog::Count();
}

/// The packed ghost of the level's best run from the player's progress, checked before it travels.
std::optional<std::vector<std::uint8_t>> StoredGhost(const ShareOptions& options, std::string& error) {
    const std::optional<std::filesystem::path> folder =
        options.dataDir ? options.dataDir : host::DefaultDataDirectory();
    if (!folder) {
        error = "no data folder to read the ghost from (give --data-dir DIR)";
        return std::nullopt;
    }
    const std::filesystem::path file = *folder / host::PreferenceStore::FileName;
    // With an error code the file test returns false instead of throwing, so a path that cannot be
    // examined ends in the same message as a missing store.
    std::error_code fault;
    // Opening would make a store where there is none; a missing one simply holds no ghost.
    if (!std::filesystem::is_regular_file(file, fault)) {
        error =
            "no progress in " + folder->string() + ", so no ghost of level " + std::to_string(options.level);
        return std::nullopt;
    }
    // Takes the store's log lines, which are not printed. It is declared before the store because
    // the callback holds a reference to it and must not outlive it.
    std::string logged;
    host::PreferenceStore store =
        host::PreferenceStore::Open(file, [&logged](std::string_view line) { logged.append(line); });
    const std::string text = game::S2Progress(&store).LoadGhostText(options.level);
    if (text.empty()) {
        error = "level " + std::to_string(options.level) + " has no ghost of a best run yet";
        return std::nullopt;
    }
    std::optional<std::vector<std::uint8_t>> bytes = game::GhostCodec::FromText(text);
    // Text that does not decode is replaced by a default result without a reason, so the message
    // below adds its colon only when Read gave one.
    const game::GhostReadResult ghost = bytes ? game::GhostCodec::Read(*bytes) : game::GhostReadResult{};
    if (!ghost) {
        error = "the stored ghost of level " + std::to_string(options.level) + " is not readable" +
                (ghost.error.empty() ? std::string{} : ": " + ghost.error);
        return std::nullopt;
    }
    // The store keeps a finish's ghost only wrapped; the code carries it packed as small as it goes.
    std::vector<std::uint8_t> packed = game::GhostCodec::Write(*ghost.run);
    // Empty bytes must not be returned as a success: in the shared car they would read as having
    // no ghost, and the request for one would be dropped silently.
    if (packed.empty()) {
        error = "the stored ghost of level " + std::to_string(options.level) + " cannot be packed";
        return std::nullopt;
    }
    return packed;
}

int ShareDesign(const ShareOptions& options, std::ostream& out, std::ostream& err) {
    std::string error;
    std::optional<game::EditableBlueprint> design = ReadDesign(*options.design, error);
    if (!design) {
        err << "vantorel share: " << error << '\n';
        return 1;
    }
    // The design is moved out of its optional, so only car.design may be used from here on. The
    // ghost starts empty, which stands for none.
    game::SharedCar car{options.level, std::move(*design), {}};
    if (options.withGhost) {
        // A ghost that was asked for but cannot be had fails the command; no code is printed
        // without it.
        std::optional<std::vector<std::uint8_t>> ghost = StoredGhost(options, error);
        if (!ghost) {
            err << "vantorel share: " << error << '\n';
            return 1;
        }
        car.ghost = std::move(*ghost);
    }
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
    // A ghost rides along as it was packed; it must read as one, or the code is refused whole.
    std::optional<game::GhostRun> ghost;
    // This comes before the file is opened, so a code refused for its ghost leaves an existing
    // --out file untouched.
    if (!car.ghost.empty()) {
        game::GhostReadResult ghostRead = game::GhostCodec::Read(car.ghost);
        if (!ghostRead) {
            err << "vantorel share: the share code's ghost is not readable: " << ghostRead.error << '\n';
            return 1;
        }
        ghost = std::move(ghostRead.run);
    }
    const std::string designText = game::BlueprintJson::Write(car.design);
    if (options.out) {
        // Binary mode keeps the line end a single byte on every platform. A failed open needs no
        // test of its own, because the stream stays failed through the write and the close.
        std::ofstream file(*options.out, std::ios::binary | std::ios::trunc);
        file << designText << '\n';
        // Closing flushes the buffer, so a write error that only shows at that point is still
        // caught by the test below.
        file.close();
        if (!file) {
            err << "vantorel share: cannot write " << options.out->string() << '\n';
            return 1;
        }
    }
    // The check the editor of the car's level makes before a launch.
    const game::BuildRules rules = game::EditorBuildRules(
        game::BuildRules{}, game::S2LevelCatalog::Get(car.levelId), game::S0PrototypeConfig{});
    std::string error;
    // The check reads the same text that was printed or written, not the design in memory. The
    // file is already written here, so a failure returns 1 with the file in place.
    const std::optional<CheckReport> report =
        CheckDesignText(designText, rules, game::S0PrototypeConfig{}, error);
    if (!report) {
        err << "vantorel share: the car does not check: " << error << '\n';
        return 1;
    }
    // With --json the check report is the only output, so the design text is then available only
    // through --out.
    if (!options.json) {
        if (!options.out)
            out << "design " << designText << '\n';
        out << "level " << car.levelId << '\n'
            << "exact " << (car.rounded ? "false" : "true") << '\n'
            << "ghost " << (ghost ? "true" : "false") << '\n';
        if (ghost)
            out << "ghostTime " << game::FormatFixed(ghost->finishTime, 3) << '\n';
    }
    PrintCheckReport(*report, options.json, out);
    return 0;
}

} // namespace

// Flags with a value take the next word by stepping i once more. A repeated --out, --level or
// --data-dir replaces the earlier value, while a second --read or design file is an error.
ShareOptionsResult ParseShareOptions(const std::vector<std::string>& args) {
    ShareOptions options;
    auto fail = [](std::string message) { return ShareOptionsResult{std::nullopt, std::move(message)}; };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Tells only whether another word follows, not what it looks like, so a value may begin
        // with a dash.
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
            // hasValue is tested first because it guards the access to args[i + 1]. The index
            // moves on only after the level has parsed.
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
            // A lone "-" does not end here; it falls through and is taken as the name of the
            // design file.
            return fail("unknown argument: " + arg);
        } else if (options.design) {
            return fail("only one design file, got a second: " + arg);
        } else {
            options.design = arg;
        }
    }
    // The combinations are tested after the loop, so the order of the words does not matter. The
    // first two tests leave exactly one of code and design set, and the other two then refuse
    // flags of the opposite mode.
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
        // Only bad arguments print the usage and return 2; work that fails later returns 1 with
        // its reason alone.
        err << "vantorel share: " << parsed.error << '\n' << Usage;
        return 2;
    }
    return parsed.options->code ? ReadCode(*parsed.options, out, err)
                                : ShareDesign(*parsed.options, out, err);
}

} // namespace app
