// Lookup of optional pictures by name among the game's installed resources.
#pragma once

#include "host/render/sprite.hpp"
#include "host/render/texture2d.hpp"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace host {

class Resources {
public:
    /// Folders searched in order; the default is the installed resources folder, then the source tree's.
    explicit Resources(std::vector<std::filesystem::path> folders = DefaultFolders());
    static std::vector<std::filesystem::path> DefaultFolders();

    /// NAME.png, NAME.jpg or NAME.jpeg from the first folder that has one; null when absent or unreadable.
    /// Names are plain file names: anything with a path separator or ".." finds nothing.
    std::shared_ptr<Texture2D> LoadTexture(const std::string& name);
    /// The texture as a whole sprite, 100 pixels per unit, pivot at the centre.
    std::shared_ptr<Sprite> LoadSprite(const std::string& name);

private:
    std::vector<std::filesystem::path> _folders;
    std::map<std::string, std::shared_ptr<Texture2D>> _cache;
};

} // namespace host
