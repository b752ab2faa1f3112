// The course pieces collide where they are drawn: small balls dropped on a few landmarks come to rest
// on the surface the layout describes, or fall through the gaps.
#include "game/domain/s0_prototype_config.hpp"
#include "game/level/s0_scenario_factory.hpp"
#include "host/physics/circle_collider_2d.hpp"
#include "host/physics/physics_world.hpp"
#include "host/physics/rigidbody_2d.hpp"
#include "host/scene/scene.hpp"
#include "host/time/time.hpp"

#include <gtest/gtest.h>

namespace game {
namespace {

struct DropCase {
    const char* what;
    S0Scenario scenario;
    int level;
    float x;
    float restY; // the surface under x; below -1 means the ball must fall through
};

TEST(CoursePhysics, BallsRestOnTheSurfacesAndFallThroughTheGaps) {
    const DropCase cases[] = {
        {"plain flat ground", S0Scenario::Flat, 0, 2.0f, 0.0f},
        {"beyond the plain ground's end", S0Scenario::Flat, 0, 20.0f, -2.0f},
        {"level 1 ground after the ripples", S0Scenario::Flat, 1, 30.0f, 0.0f},
        {"slope plateau", S0Scenario::Slope, 0, 15.0f, 1.294f},
        {"pit", S0Scenario::Pit, 0, 8.0f, -2.0f},
        {"right of the pit", S0Scenario::Pit, 0, 12.0f, 0.0f},
        {"level 3 pit", S0Scenario::Pit, 3, 11.0f, -2.0f},
        {"level 4 deck A", S0Scenario::Flat, 4, 11.25f, 0.8f},
        {"level 4 gap before landing B", S0Scenario::Flat, 4, 33.49f, -2.0f},
        {"level 4 finish deck", S0Scenario::Flat, 4, 45.0f, 0.9f},
        {"top of the start wall", S0Scenario::Pit, 0, -3.75f, 2.5f},
    };
    constexpr float Radius = 0.05f;
    for (const DropCase& c : cases) {
        SCOPED_TRACE(c.what);
        host::Time time;
        host::Scene scene("Drop", host::HostServices{&time});
        const S0PrototypeConfig config;
        S0ScenarioFactory::CreateGround(scene, c.scenario, config, -1.0f, c.level, {}, false);

        host::GameObject& ball = scene.CreateObject("Ball");
        ball.SetPosition({c.x, c.restY < -1.0f ? 2.0f : c.restY + 0.3f, 0.0f});
        auto& body = ball.AddComponent<host::Rigidbody2D>();
        ball.AddComponent<host::CircleCollider2D>().SetRadius(Radius);
        for (int i = 0; i < 100; ++i)
            scene.RunFixedStep();
        const float y = body.Object().Position().y;
        if (c.restY < -1.0f)
            EXPECT_LT(y, -1.0f);
        else
            EXPECT_NEAR(y, c.restY + Radius, 0.03f);
    }
}

} // namespace
} // namespace game
