// The small ready-made car a player can load instead of starting from an empty canvas: two beams, two
// small wheels and one engine, drawn with the same operations a player's strokes and drops use.
#pragma once

#include "game/domain/build_rules.hpp"
#include "game/domain/editable_blueprint.hpp"
#include "game/domain/s0_prototype_config.hpp"
#include "game/domain/vec2.hpp"

#include <array>
#include <string_view>

namespace game {

class ExampleCar {
public:
    static constexpr std::string_view LoadedText = "示例车已装好：你可以直接发车，也可以移动部件观察变化";
    static constexpr std::string_view RefusedText = "示例车载入失败";

    // World metres, in the build area.
    static constexpr std::array<Vec2, 2> LowerBeam = {{{-1.45f, 1.35f}, {1.45f, 1.35f}}};
    static constexpr std::array<Vec2, 3> Roof = {{{-1.1f, 1.35f}, {0.0f, 2.0f}, {1.1f, 1.35f}}};
    static constexpr Vec2 RearWheel{-1.05f, 1.35f};
    static constexpr Vec2 FrontWheel{1.05f, 1.35f};
    static constexpr Vec2 Engine{0.0f, 1.35f};

    /// Replaces the whole design with the example car. Every one of the five steps is tried even after
    /// one is refused; true only when all five were accepted. Meant as a history mutation, which throws
    /// the copy away on false.
    static bool Build(EditableBlueprint& blueprint, const BuildRules& rules, const S0PrototypeConfig& config);
};

} // namespace game
