// The icon, painted by the game, as an image with the top row first, through the game's PNG writer.
#include "app/icon_command.hpp"

#include "game/ui/app_icon.hpp"
#include "host/render/image_io.hpp"

#include <charconv>

namespace app {

// Reads the arguments in one pass, in which the file and --size may come in either order, and
// paints only once all of them are accepted.
int RunIconCommand(const std::vector<std::string>& args, std::ostream& err) {
    std::string file;
    int size = 512;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // A --size that is the last word has no value to take, so it falls through to the last
        // branch and is reported as unexpected.
        if (args[i] == "--size" && i + 1 < args.size()) {
            const std::string& value = args[++i];
            const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), size);
            // Comparing the end pointer rejects trailing text: "64px" parses as 64 but stops at
            // the "p".
            if (ec != std::errc{} || end != value.data() + value.size() || size < 16 || size > 2048) {
                err << "vantorel icon: --size needs a pixel count from 16 to 2048\n";
                return 2;
            }
        } else if (file.empty() && !args[i].starts_with("--")) {
            file = args[i];
        } else {
            err << "vantorel icon: unexpected " << args[i] << "\nusage: vantorel icon FILE.png [--size N]\n";
            return 2;
        }
    }
    if (file.empty()) {
        err << "usage: vantorel icon FILE.png [--size N]\n";
        return 2;
    }
    const game::PixelCanvas canvas = game::AppIcon::Paint(size);
    host::Image image;
    image.width = size;
    image.height = size;
    image.rgba.reserve(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4);
    // The canvas has its bottom row at y = 0 while the image wants the top row first, so the rows
    // are copied from size - 1 down to 0.
    for (int y = size - 1; y >= 0; --y)
        for (int x = 0; x < size; ++x) {
            const game::Rgba c = canvas.At(x, y);
            for (const float channel : {c.r, c.g, c.b, c.a})
                image.rgba.push_back(host::ToByte(channel));
        }
    if (!host::SaveImagePng(image, file)) {
        err << "vantorel icon: cannot write " << file << "\n";
        return 1;
    }
    return 0;
}

} // namespace app
