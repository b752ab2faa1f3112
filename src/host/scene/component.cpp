// A component's enable state and its way to its object, scene and host.
#include "host/scene/component.hpp"

#include "host/scene/game_object.hpp"
#include "host/scene/scene.hpp"

namespace host {

Scene& Component::GetScene() const {
    return _object->GetScene();
}

void Component::FixedUpdate() {
    _hasFixedUpdate = false;
    ++GetScene()._membership;
}

void Component::Update() {
    _hasUpdate = false;
    ++GetScene()._membership;
}

void Component::OnGui() {
    _hasGui = false;
    ++GetScene()._membership;
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled)
        return;
    _enabled = enabled;
    if (!_destroyed)
        _object->GetScene().RefreshComponent(*this);
}

bool Component::IsActiveAndEnabled() const {
    return _enabled && !_destroyed && _object->ActiveInHierarchy();
}

} // namespace host
