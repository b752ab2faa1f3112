// A per-scene facility (physics world, render lists) that components register with.
#pragma once

namespace host {

class Scene;

/// Systems are created on first use, live as long as their scene, and outlive its objects:
/// the scene destroys every object (so components unregister) before it destroys its systems.
class SceneSystem {
public:
    explicit SceneSystem(Scene& scene) : _scene(scene) {}
    virtual ~SceneSystem() = default;
    SceneSystem(const SceneSystem&) = delete;
    SceneSystem& operator=(const SceneSystem&) = delete;

    /// Called once per fixed step, after every component's FixedUpdate.
    virtual void FixedStep(float /*deltaTime*/) {}
    /// Called once per rendered frame before drawing; alpha is how far time is between two fixed steps.
    virtual void BeforeRender(float /*alpha*/) {}

    Scene& GetScene() const { return _scene; }

private:
    Scene& _scene;
};

} // namespace host
