#include "app/app_options.hpp"

#include <algorithm>
#include <charconv>

namespace app {

namespace {

bool ParseInt(const std::string& text, long& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

bool ParseSize(const std::string& text, host::SizeInt& out) {
    const auto x = text.find('x');
    long w = 0, h = 0;
    if (x == std::string::npos || !ParseInt(text.substr(0, x), w) || !ParseInt(text.substr(x + 1), h))
        return false;
    if (w < 64 || h < 64 || w > 16384 || h > 16384)
        return false;
    out = {static_cast<int>(w), static_cast<int>(h)};
    return true;
}

bool ParseInsets(const std::string& text, AppOptions& o) {
    long v[4];
    std::size_t start = 0;
    for (int i = 0; i < 4; ++i) {
        const std::size_t comma = text.find(',', start);
        if ((i < 3) == (comma == std::string::npos))
            return false;
        const std::string part = text.substr(start, i < 3 ? comma - start : std::string::npos);
        if (!ParseInt(part, v[i]) || v[i] < 0 || v[i] > 4096)
            return false;
        start = comma + 1;
    }
    o.safeLeft = static_cast<int>(v[0]);
    o.safeTop = static_cast<int>(v[1]);
    o.safeRight = static_cast<int>(v[2]);
    o.safeBottom = static_cast<int>(v[3]);
    return true;
}

} // namespace

ParseResult ParseAppOptions(const std::vector<std::string>& args,
                            const std::vector<std::string>& sceneFlags) {
    AppOptions o;
    auto fail = [](std::string message) { return ParseResult{std::nullopt, std::move(message)}; };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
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
        } else if (flag == "--scene") {
            if (!value(v) || v.empty())
                return fail("--scene needs a scene name");
            o.scene = v;
        } else if (flag == "--data-dir") {
            if (!value(v) || v.empty())
                return fail("--data-dir needs a folder");
            o.dataDir = v;
        } else if (flag == "--window") {
            if (!value(v) || !ParseSize(v, o.window))
                return fail("--window needs WIDTHxHEIGHT, for example 1280x720");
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
            if (o.screenshot.extension() != ".png")
                return fail("--screenshot needs a file name ending in .png");
        } else if (std::find(sceneFlags.begin(), sceneFlags.end(), flag) != sceneFlags.end()) {
            if (!value(v))
                return fail(flag + " needs a value");
            o.sceneArgs.emplace_back(flag, v);
        } else {
            return fail("unknown flag: " + flag);
        }
    }
    if (!o.screenshot.empty() && (!o.headless || o.frames <= 0))
        return fail("--screenshot needs --headless and --frames N");
    return ParseResult{o, {}};
}

} // namespace app
