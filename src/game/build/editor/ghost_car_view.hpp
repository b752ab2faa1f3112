// The translucent car of the best run, drawn beside the car being tested: lines for its beams and discs
// for its wheels, with no bodies and no colliders, so nothing on the course can meet it.
#pragma once

#include "game/domain/s0_prototype_config.hpp"
#include "game/ghost/ghost_run.hpp"
#include "host/scene/ref.hpp"

#include <vector>

namespace host {
class GameObject;
class Scene;
} // namespace host

namespace game {

class GhostCarView {
public:
    static constexpr float Alpha = 0.35f;

    /// Builds the car of `run`'s outline under a new scene object "Ghost Car"; replaces an earlier one.
    void Build(host::Scene& scene, const GhostRun& run, const S0PrototypeConfig& config);
    /// Moves the car to a replayed pose.
    void Show(const GhostFrame& frame);
    void Destroy(host::Scene& scene);
    host::GameObject* Root() const { return _root.Get(); }

private:
    host::Ref<host::GameObject> _root;
    host::Ref<host::GameObject> _frame;
    std::vector<host::Ref<host::GameObject>> _wheels;
};

} // namespace game
