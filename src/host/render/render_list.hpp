// The scene's live renderers and cameras, kept up to date by their enable and disable callbacks.
#pragma once

#include "host/scene/scene_system.hpp"

#include <cstdint>
#include <span>
#include <vector>

namespace host {

class Camera;
class Renderer;

/// Holds exactly the active and enabled renderers and cameras of one scene, in no particular order
/// (the world renderer sorts every frame). Adding and removing are O(1).
class RenderList final : public SceneSystem {
public:
    explicit RenderList(Scene& scene) : SceneSystem(scene) {}

    std::span<Renderer* const> Renderers() const { return _renderers; }
    std::span<Camera* const> Cameras() const { return _cameras; }

    /// The camera flagged main that was created first; without one, the first camera created.
    Camera* MainCamera() const;

private:
    friend class Renderer;
    friend class Camera;

    std::uint64_t NextSequence() { return ++_sequence; }
    void Add(Renderer& renderer);
    void Remove(Renderer& renderer);
    void Add(Camera& camera);
    void Remove(Camera& camera);

    std::vector<Renderer*> _renderers;
    std::vector<Camera*> _cameras; // few: kept in creation order
    std::uint64_t _sequence = 0;
};

} // namespace host
