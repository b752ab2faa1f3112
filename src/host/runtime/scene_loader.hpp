// Scene loading by name: a request takes effect at the end of the frame in which it was made.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace host {

class Scene;

/// Builds a scene's objects (camera, the controller's object) into a new, empty scene.
using SceneBuilder = std::function<void(Scene&)>;

class SceneLoader {
public:
    void Register(std::string name, SceneBuilder builder);
    bool Has(const std::string& name) const { return _builders.contains(name); }
    std::vector<std::string> Names() const;
    const SceneBuilder* Builder(const std::string& name) const;

    /// Asks for a switch at the end of this frame; the last request of a frame wins. False for an
    /// unknown scene, which leaves the current scene running.
    bool Load(const std::string& name);
    bool HasPending() const { return _pending.has_value(); }
    std::optional<std::string> TakePending();

private:
    std::map<std::string, SceneBuilder> _builders;
    std::optional<std::string> _pending;
};

} // namespace host
