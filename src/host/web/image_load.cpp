// The browser build carries no picture decoder: the game draws its own pictures, and the optional
// pictures of the resource folders are not shipped to the page.
#include "host/render/image_io.hpp"

namespace host {

std::shared_ptr<Texture2D> LoadImageTexture(const std::filesystem::path&, const std::string&) {
    return nullptr;
}

} // namespace host
