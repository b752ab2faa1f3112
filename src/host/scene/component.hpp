// Behaviours attached to scene objects, with the lifecycle the runtime drives every frame.
#pragma once

#include "host/scene/host_services.hpp"
#include "host/scene/ref.hpp"

#include <cstdint>

namespace host {

class GameObject;
class Scene;

/// A component belongs to one object, which owns it. Lifecycle, in order:
/// Awake (when added), OnEnable (whenever it becomes active and enabled), Start (once, before its
/// first FixedUpdate or Update), FixedUpdate / Update / OnGui while active and enabled, OnDisable,
/// OnDestroy. Destroying is deferred: the component reads as gone at once and receives no more
/// callbacks, and its memory is released at the next safe point of the frame.
class Component : public Trackable {
public:
    ~Component() override = default;

    GameObject& Object() const { return *_object; }
    Scene& GetScene() const;
    const HostServices& Host() const { return *_host; }

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    /// Enabled, not destroyed, and its object active through all its parents.
    bool IsActiveAndEnabled() const;

protected:
    Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The default hooks note that they are not overridden, so the scene stops calling them: a scene
    // full of sprites then pays nothing per fixed step for components that do nothing in it. They are
    // out of line so that the scene's calls of them are plain virtual calls, with no guess at the
    // default inlined beside each.
    virtual void FixedUpdate();
    virtual void Update();
    /// Runs once per GUI pass; the runtime runs several passes per frame.
    virtual void OnGui();
    /// The game went out of sight (a hidden browser page): no frames run until it is back.
    virtual void OnApplicationPause() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    /// Its object's layer changed.
    virtual void OnLayerChanged() {}

private:
    friend class GameObject;
    friend class Scene;

    GameObject* _object = nullptr;
    const HostServices* _host = nullptr; // its scene's, which an object never leaves
    std::uint64_t _order = 0;            // creation order across the scene: the order of every dispatch
    bool _enabled = true;
    bool _started = false;
    bool _destroyed = false;
    bool _released = false; // OnDestroy has run; freed with its object or at the next safe point
    bool _hasFixedUpdate = true;
    bool _hasUpdate = true;
    bool _hasGui = true;
    bool _live = false; // whether OnEnable has fired without a matching OnDisable
};

} // namespace host
