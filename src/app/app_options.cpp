// The executable's flags: each is checked here, so a bad one stops the game with a message before a window
// opens.
#include "app/app_options.hpp"

#include <algorithm>
#include <charconv>
#include <system_error>

namespace app {

namespace {

// Turns the command line into an AppOptions or one error message, stopping at the first bad flag.
// ParseAppOptions walks the arguments once, and ParseSize and ParseInsets take apart the values
// that hold several numbers. Both rest on ParseInt, which accepts a text only if the whole of it
// is one number that fits a long, so "", "12px" and "+5" fail. Rules between flags are checked
// after the walk, so the order of flags on the command line doesn't matter to them.
bool ParseInt(const std::string& text, long& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// A window's frame buffers grow with its area: 16384x16384 would cost 2 GB. 8K (7680x4320) is the largest
// screen in use; a side may reach 8192 for a tall or wide window of no more area.
constexpr long MaxWindowSide = 8192;
// 33,177,600 pixels. At the full side of 8192 this leaves a height of 4050, so 8192x4050 passes
// and 8192x4051 is refused.
constexpr long MaxWindowPixels = 7680L * 4320L;

/// Empty when `text` is a window size the game can open, else the message.
std::string ParseSize(const std::string& text, host::SizeInt& out) {
    const std::string usage = "--window needs WIDTHxHEIGHT, for example 1280x720";
    // Splits at the first x; a second one, as in "1280x720x2", stays in the height part and makes
    // ParseInt fail.
    const auto x = text.find('x');
    long w = 0, h = 0;
    if (x == std::string::npos || !ParseInt(text.substr(0, x), w) || !ParseInt(text.substr(x + 1), h))
        return usage;
    if (w < 64 || h < 64)
        return usage + " (at least 64x64)";
    // The side tests come first, so the product is formed only from sides of at most 8192 and
    // can't overflow.
    if (w > MaxWindowSide || h > MaxWindowSide || w * h > MaxWindowPixels)
        return "--window " + text + " is too large: at most 8192 on a side and 7680x4320 pixels in all";
    out = {static_cast<int>(w), static_cast<int>(h)};
    return {};
}

// Reads exactly four numbers from 0 to 4096, in the order left, top, right, bottom. "0,44,0,34"
// gives left 0, top 44, right 0, bottom 34. The options are touched only after the four have
// passed, so a bad text leaves them as they were.
bool ParseInsets(const std::string& text, AppOptions& o) {
    long v[4];
    std::size_t start = 0;
    for (int i = 0; i < 4; ++i) {
        const std::size_t comma = text.find(',', start);
        // The first three numbers need a comma after them and the fourth must have none: "1,2,3"
        // fails at i = 2 and "1,2,3,4,5" at i = 3.
        if ((i < 3) == (comma == std::string::npos))
            return false;
        const std::string part = text.substr(start, i < 3 ? comma - start : std::string::npos);
        if (!ParseInt(part, v[i]) || v[i] < 0 || v[i] > 4096)
            return false;
        // On the last round comma is npos and this wraps to 0, which does no harm because the loop
        // ends there.
        start = comma + 1;
    }
    o.safeLeft = static_cast<int>(v[0]);
    o.safeTop = static_cast<int>(v[1]);
    o.safeRight = static_cast<int>(v[2]);
    o.safeBottom = static_cast<int>(v[3]);
    return true;
}

} // namespace

// Where a flag that takes one value is repeated, the last one wins, while scene flags are
// collected in order with their repeats. A failure returns no options at all, so a caller can't go
// on with half-read ones.
ParseResult ParseAppOptions(const std::vector<std::string>& args,
                            const std::vector<std::string>& sceneFlags) {
    AppOptions o;
    auto fail = [](std::string message) { return ParseResult{std::nullopt, std::move(message)}; };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        // Takes the next argument as the flag's value and moves i past it, so the loop doesn't
        // read it as a flag. It returns false when the flag is the last argument.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size())
                return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (flag == "--fullscreen") {
            o.fullscreen = true;
        } else if (flag == "--headless") {
            o.headless = true;
        } else if (flag == "--verbose") {
            o.verbose = true;
        } else if (flag == "--renderer") {
            if (!value(v) || !host::RendererChoice::Parse(v, "--renderer", o.renderer) || v.empty())
                return fail("--renderer needs auto, accelerated, software or one of SDL's render drivers "
                            "(opengl, opengles2 ...)");
        } else if (flag == "--scene") {
            if (!value(v) || v.empty())
                return fail("--scene needs a scene name");
            o.scene = v;
        } else if (flag == "--data-dir") {
            if (!value(v) || v.empty())
                return fail("--data-dir needs a folder");
            // A missing folder is made at start; an existing file in its place would only fail later, and
            // more quietly.
            std::error_code error;
            // The error_code overloads report failure without throwing. A path that can't be
            // examined counts as not existing and passes here.
            if (std::filesystem::exists(v, error) && !std::filesystem::is_directory(v, error))
                return fail("--data-dir " + v + " is a file, not a folder");
            o.dataDir = v;
        } else if (flag == "--window") {
            if (!value(v))
                return fail("--window needs WIDTHxHEIGHT, for example 1280x720");
            if (std::string message = ParseSize(v, o.window); !message.empty())
                return fail(message);
        } else if (flag == "--safe-area") {
            if (!value(v) || !ParseInsets(v, o))
                return fail("--safe-area needs four inset pixel counts L,T,R,B, for example 0,44,0,34");
        } else if (flag == "--frames") {
            long n = 0;
            if (!value(v) || !ParseInt(v, n) || n < 1 || n > 100000000)
                return fail("--frames needs a positive whole number");
            o.frames = n;
        } else if (flag == "--screenshot") {
            if (!value(v) || v.empty())
                return fail("--screenshot needs a file name ending in .png");
            o.screenshot = v;
            // The comparison is case-sensitive, so "shot.PNG" is refused, and so is a bare ".png",
            // which counts as a name without an extension.
            if (o.screenshot.extension() != ".png")
                return fail("--screenshot needs a file name ending in .png");
        } else if (flag == "--audio-out") {
            if (!value(v) || v.empty())
                return fail("--audio-out needs a file name ending in .wav");
            o.audioOut = v;
            if (o.audioOut.extension() != ".wav")
                return fail("--audio-out needs a file name ending in .wav");
        } else if (flag == "--script") {
            if (!value(v) || v.empty())
                return fail("--script needs a script file");
            // Scene flags are looked up after the built-in ones, so a built-in flag wins if a
            // scene uses the same name. Their values may be empty and are not checked here.
            o.script = v;
        } else if (std::find(sceneFlags.begin(), sceneFlags.end(), flag) != sceneFlags.end()) {
            if (!value(v))
                return fail(flag + " needs a value");
            o.sceneArgs.emplace_back(flag, v);
        } else {
            return fail("unknown flag: " + flag);
        }
    }
    using Kind = host::RendererChoice::Kind;
    if (o.headless && o.renderer.kind != Kind::Auto && o.renderer.kind != Kind::Software)
        return fail("--renderer does not go with --headless: a run without a window always draws with the "
                    "software renderer");
    if (o.script && !o.headless)
        return fail("--script needs --headless");
    if (o.script && o.frames > 0)
        return fail("--script and --frames do not go together: the script says how long the run lasts");
    // A picture needs a run with a known end, given either by a frame count or by a script; frames
    // of 0 or less counts as not given.
    if (!o.screenshot.empty() && (!o.headless || (o.frames <= 0 && !o.script)))
        return fail("--screenshot needs --headless and --frames N or --script FILE");
    if (!o.audioOut.empty() && (!o.headless || (o.frames <= 0 && !o.script)))
        return fail("--audio-out needs --headless and --frames N or --script FILE");
    return ParseResult{o, {}};
}

} // namespace app
