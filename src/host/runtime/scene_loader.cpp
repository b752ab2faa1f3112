// Registering scene builders and holding the frame's last load request.
#include "host/runtime/scene_loader.hpp"

namespace host {

// Registering a name again replaces its builder.
void SceneLoader::Register(std::string name, SceneBuilder builder) {
    _builders[std::move(name)] = std::move(builder);
}

std::vector<std::string> SceneLoader::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, builder] : _builders)
        names.push_back(name);
    return names;
}

// The pointer refers into the map, whose entries stay put when other names are added.
const SceneBuilder* SceneLoader::Builder(const std::string& name) const {
    auto it = _builders.find(name);
    return it == _builders.end() ? nullptr : &it->second;
}

bool SceneLoader::Load(const std::string& name) {
    if (!Has(name))
        return false;
    _pending = name;
    return true;
}

std::optional<std::string> SceneLoader::TakePending() {
    auto pending = std::move(_pending);
    // Moving from an optional leaves it engaged, so without this reset HasPending would stay true
    // and the request could be taken twice.
    _pending.reset();
    return pending;
}

} // namespace host
