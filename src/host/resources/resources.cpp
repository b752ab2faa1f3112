// Looking up optional pictures by safe names in the resource folders, with a cache.
#include "host/resources/resources.hpp"

#include "host/render/image_io.hpp"

#include <system_error>

namespace host {

Resources::Resources(std::vector<std::filesystem::path> folders) : _folders(std::move(folders)) {}

std::vector<std::filesystem::path> Resources::DefaultFolders() {
    return {VANTOREL_INSTALLED_RESOURCES, VANTOREL_SOURCE_RESOURCES};
}

std::shared_ptr<Texture2D> Resources::LoadTexture(const std::string& name) {
    if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
        name.find("..") != std::string::npos)
        return nullptr;
    if (auto it = _cache.find(name); it != _cache.end())
        return it->second;
    std::shared_ptr<Texture2D> texture;
    for (const auto& folder : _folders) {
        for (const char* extension : {".png", ".jpg", ".jpeg"}) {
            const std::filesystem::path file = folder / (name + extension);
            std::error_code ec;
            if (std::filesystem::is_regular_file(file, ec)) {
                texture = LoadImageTexture(file, name);
                if (texture)
                    break;
            }
        }
        if (texture)
            break;
    }
    // Absence is cached too: a missing picture is looked for once per process.
    _cache[name] = texture;
    return texture;
}

std::shared_ptr<Sprite> Resources::LoadSprite(const std::string& name) {
    auto texture = LoadTexture(name);
    if (!texture)
        return nullptr;
    return Sprite::FromTexture(std::move(texture), 100.0f, name);
}

} // namespace host
