// The prototype test scene: start-up with and without its configuration, the plain course and the
// standard car, R restarts, the backdrop picture or the procedural wall, and the readout's texts.
#include "game/level/s0_scene_loop.hpp"
#include "game/physics/determinism_signature.hpp"
#include "game/vehicle/drive_controller.hpp"
#include "game/vehicle/sci_fi_visuals.hpp"
#include "game/vehicle/vehicle_runtime.hpp"
#include "host/physics/box_collider_2d.hpp"
#include "host/render/image_io.hpp"
#include "host/render/sprite_renderer.hpp"

#include <filesystem>
#include <gtest/gtest.h>
#include <regex>

namespace game {
namespace {

// Runs the prototype scene frame by frame without a window and checks what its controller creates,
// restarts and reports. A test adds a controller, and a camera where one matters, to the loop; the
// first frame then starts the controller, so the car, the signature and the backdrop exist only
// after it. Frames last a sixtieth of a second and physics steps 0.02 s, so the two counts differ
// and a frame may pass without a step. Some tests supply a picture on disk, which takes the place
// of the procedural wall.
constexpr float Eps = 1e-4f;

// Skips roots that are destroyed but still listed, so a car replaced by a restart is not counted
// beside its successor.
int CountRootsNamed(const host::Scene& scene, const std::string& name) {
    int count = 0;
    for (const auto& root : scene.Roots())
        if (root->IsAlive() && root->Name() == name)
            ++count;
    return count;
}

TEST(S0Scene, FlatRunDropsTheStandardCarOntoThePlainCourse) {
    test::S0SceneLoop loop;
    host::Camera& camera = loop.AddCamera();
    S0SceneController& controller = loop.AddController(S0Scenario::Flat);
    loop.RunFrame(); // starts the controller: no fixed step has run yet

    EXPECT_EQ(camera.BackgroundColor(), SciFiVisuals::Background);
    EXPECT_FLOAT_EQ(loop.GetTime().FixedDeltaTime(), 0.02f);
    host::GameObject* ground = loop.GetScene().Find("Ground_Flat");
    ASSERT_NE(ground, nullptr);
    const host::GameObject* flat = ground->FindChild("Flat");
    ASSERT_NE(flat, nullptr);
    // The plain ground is 24 wide around 7, so its ends lie at 7 - 12 = -5 and 7 + 12 = 19.
    EXPECT_NEAR(flat->Position().x - flat->GetComponent<host::BoxCollider2D>()->Size().x * 0.5f, -5.0f, Eps);
    EXPECT_NEAR(flat->Position().x + flat->GetComponent<host::BoxCollider2D>()->Size().x * 0.5f, 19.0f, Eps);
    const host::GameObject* goal = ground->FindChild("GoalMarker");
    ASSERT_NE(goal, nullptr);
    EXPECT_NEAR(goal->Position().x, 8.0f, Eps);

    VehicleRuntime* car = controller.Vehicle();
    ASSERT_NE(car, nullptr);
    // An exact comparison is possible because gravity has not yet moved the car from its spawn
    // point.
    EXPECT_EQ(car->Object().Position(), (host::Vec3{2.0f, 1.3f, 0.0f}));
    EXPECT_EQ(car->BlueprintId(), "s0-standard-two-wheel");
    ASSERT_NE(controller.Signature(), nullptr);
    EXPECT_EQ(&controller.Signature()->Object(), &controller.Object());

    loop.RunFrames(60); // one second
    EXPECT_LT(car->MainBody()->Position().y, 1.3f);
    EXPECT_EQ(car->Drive()->GroundedWheelCount(), 2);
    EXPECT_GT(car->MainBody()->Position().x, 2.0f) << "the drive pushes it towards the goal";
    EXPECT_TRUE(loop.LogLines().empty());
}

TEST(S0Scene, PressingRTwiceRespawnsTwiceWhileTheSignatureCarriesOn) {
    test::S0SceneLoop loop;
    loop.AddCamera();
    S0SceneController& controller = loop.AddController(S0Scenario::Flat);
    loop.RunFrames(30);
    // A weak reference, so the test can see the first car disappear; a plain pointer would dangle
    // after the restart.
    const host::Ref<VehicleRuntime> first = controller.Vehicle();
    const int framesBefore = controller.Signature()->FixedFrames();
    EXPECT_GT(framesBefore, 0);
    // Thirty frames make half a second. The bound of 0.4 leaves room for the starting frame and
    // for time that does not yet fill a step.
    EXPECT_GT(controller.Elapsed(), 0.4f);

    // Presses R for this frame and schedules the release for the next one. The frames run before
    // the second press are therefore needed for R to count as newly pressed again.
    loop.RunFrame(true);
    EXPECT_FALSE(first) << "the first car is gone";
    const host::Ref<VehicleRuntime> second = controller.Vehicle();
    ASSERT_TRUE(second);
    EXPECT_EQ(controller.Elapsed(), 0.0f) << "time restarts with the spawn";
    loop.RunFrames(20);
    const int framesBetween = controller.Signature()->FixedFrames();
    EXPECT_GT(framesBetween, framesBefore);
    EXPECT_GT(controller.Elapsed(), 0.3f);

    loop.RunFrame(true); // the second press within the same second
    EXPECT_FALSE(second);
    ASSERT_NE(controller.Vehicle(), nullptr);
    EXPECT_EQ(controller.Elapsed(), 0.0f);
    loop.RunFrames(5);
    // The signature sits on the controller's object and not on the car, so replacing the car
    // leaves its count running.
    EXPECT_GT(controller.Signature()->FixedFrames(), framesBetween) << "the step count never resets";

    // One of each lives on: the car, the course and the procedural backdrop.
    loop.GetScene().FlushDestroyed();
    EXPECT_EQ(CountRootsNamed(loop.GetScene(), "Vehicle_s0-standard-two-wheel"), 1);
    EXPECT_EQ(CountRootsNamed(loop.GetScene(), "Ground_Flat"), 1);
    int backdrops = 0;
    // The procedural wall is a child of the controller, not a root, so it needs its own count; a
    // restart that built it again would give two or more.
    for (const auto& child : controller.Object().Children())
        backdrops += child->IsAlive() && child->Name() == "Workshop Backdrop" ? 1 : 0;
    EXPECT_EQ(backdrops, 1);
    EXPECT_EQ(controller.Object().GetComponent<DeterminismSignature>(), controller.Signature());
}

// Ten frames with a single log line show that the controller reports the problem once and then
// switches itself off. Nothing is built, the readout stays blank, and a later R does not bring up
// a car.
TEST(S0Scene, MissingConfigurationLogsOnceAndDisablesTheController) {
    test::S0SceneLoop loop;
    loop.AddCamera();
    S0SceneController& controller = loop.AddController(S0Scenario::Flat, std::nullopt);
    loop.RunFrames(10);
    EXPECT_EQ(loop.LogLines(), (std::vector<std::string>{"S0SceneController requires S0PrototypeConfig."}));
    EXPECT_FALSE(controller.Enabled());
    EXPECT_EQ(controller.Vehicle(), nullptr);
    EXPECT_EQ(controller.Signature(), nullptr);
    EXPECT_EQ(loop.GetScene().Find("Ground_Flat"), nullptr);
    EXPECT_EQ(controller.ReadoutLines()[0], "");
    loop.RunFrame(true);
    EXPECT_EQ(controller.Vehicle(), nullptr) << "a disabled controller ignores R";
}

TEST(S0Scene, ProceduralBackdropSpansTheCourseToItsGoal) {
    S0PrototypeConfig config;
    config.successXSlope = 20.0f;
    test::S0SceneLoop loop;
    S0SceneController& controller = loop.AddController(S0Scenario::Slope, config);
    loop.RunFrame();
    const host::GameObject* backdrop = controller.Object().FindChild("Workshop Backdrop");
    ASSERT_NE(backdrop, nullptr);
    // With the goal at 20 the wall is 32 wide around 9, so it runs from -7 to 25, five units
    // beyond the goal.
    EXPECT_NEAR(backdrop->Position().x, 9.0f, Eps);
    EXPECT_NEAR(backdrop->Position().y, 2.6f, Eps);
    const host::GameObject* panel = backdrop->FindChild("Panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_NEAR(panel->LocalScale().x, 32.0f, Eps);
    EXPECT_NEAR(panel->LocalScale().y, 8.4f, Eps);
    EXPECT_EQ(loop.GetScene().Find("Workshop Backdrop Art"), nullptr);
}

// Writes a small picture into a temporary folder that the test hands to the loop as a resource
// folder. The folder's name contains the test's name, so the two tests do not share one, and it is
// removed afterwards. If saving fails, the ASSERT in SetUp keeps the test body from running.
class S0SceneWithPicture : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("s0-backdrop-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
        host::Image image;
        image.width = 200; // 2 × 1 world units at 100 pixels per unit
        image.height = 100;
        image.rgba.assign(static_cast<std::size_t>(image.width * image.height * 4), 200);
        ASSERT_TRUE(host::SaveImagePng(image, folder / "WorkshopBackdrop.png"));
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::filesystem::path folder;
};

TEST_F(S0SceneWithPicture, PictureCoversTheCameraViewBehindTheCourse) {
    test::S0SceneLoop loop({folder});
    host::Camera& camera = loop.AddCamera({6.0f, 1.6f, -10.0f}, 5.0f);
    S0SceneController& controller = loop.AddController(S0Scenario::Flat);
    loop.RunFrame();
    host::GameObject* art = loop.GetScene().Find("Workshop Backdrop Art");
    ASSERT_NE(art, nullptr);
    EXPECT_EQ(art->Parent(), nullptr);
    EXPECT_EQ(art->GetComponent<host::SpriteRenderer>()->SortingOrder(), -100);
    // Picture and procedural wall exclude each other: once the picture is found, the wall must not
    // be built.
    EXPECT_EQ(controller.Object().FindChild("Workshop Backdrop"), nullptr);
    // Default screen 1280 × 720: aspect 16:9, so the picture is 2·5·16/9 wide and 10 high.
    EXPECT_EQ(art->Position(), (host::Vec3{6.0f, 1.25f, 2.0f}));
    // The view is 17.78 by 10 units and the picture 2 by 1, so the scales are 8.89 and 10. They
    // differ because the picture is stretched to fill the view instead of keeping its proportions.
    EXPECT_NEAR(art->LocalScale().x, 10.0f * (1280.0f / 720.0f) / 2.0f, Eps);
    EXPECT_NEAR(art->LocalScale().y, 10.0f / 1.0f, Eps);

    // It follows the camera every frame.
    camera.Object().SetLocalPosition({8.0f, 2.0f, -10.0f});
    loop.RunFrame();
    EXPECT_NEAR(art->Position().x, 8.0f, Eps);
    // The picture hangs 0.35 below the camera's centre: 1.6 gave 1.25 before, and 2.0 gives 1.65
    // now.
    EXPECT_NEAR(art->Position().y, 1.65f, Eps);
}

// The picture is placed and scaled from the camera's view, so without a camera it still gets
// created but keeps its initial position and scale.
TEST_F(S0SceneWithPicture, WithoutACameraThePictureIsNeverPlaced) {
    test::S0SceneLoop loop({folder});
    loop.AddController(S0Scenario::Flat);
    loop.RunFrames(3);
    host::GameObject* art = loop.GetScene().Find("Workshop Backdrop Art");
    ASSERT_NE(art, nullptr);
    EXPECT_EQ(art->Position(), (host::Vec3{0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(art->LocalScale(), (host::Vec2{1.0f, 1.0f}));
}

TEST(S0Scene, ReadoutTextsFollowTheirFormats) {
    test::S0SceneLoop loop;
    S0SceneController& controller = loop.AddController(S0Scenario::Flat);
    loop.RunFrames(180); // 3 s: 150 fixed steps
    std::array<std::string, 6> lines = controller.ReadoutLines();
    EXPECT_EQ(lines[0], "S0 Flat  RUNNING  R: reset");
    EXPECT_EQ(lines[1], "FPS 60.0 | fixed 0.0200s | frame 150");
    // Values that come out of the simulation are matched by their form: three decimals here, and
    // eight upper-case hex digits for the signature below. Texts with known values are compared
    // whole.
    EXPECT_TRUE(std::regex_match(lines[2], std::regex(R"(pos -?\d+\.\d{3}, -?\d+\.\d{3} \| vel \d+\.\d{3})")))
        << lines[2];
    EXPECT_TRUE(std::regex_match(lines[3], std::regex(R"(power \d{1,3}% \| torque \d+\.\d{2})"))) << lines[3];
    EXPECT_EQ(lines[4], "grounded 2/2 | mass 31.07");
    EXPECT_TRUE(std::regex_match(lines[5], std::regex(R"(time 3\.00s \| signature [0-9A-F]{8})")))
        << lines[5];

    // The run carries on past the finish, and the first line says so.
    loop.RunFrames(60);
    // Confirms that the car really is past the finish at 8 before the state text is checked;
    // otherwise a slow car would look like an error in the readout.
    ASSERT_GE(controller.Vehicle()->MainBody()->Position().x, 8.0f);
    lines = controller.ReadoutLines();
    EXPECT_EQ(lines[0], "S0 Flat  PASS  R: reset");
}

// The steps give 12.5, 25, 37.5, 62.5, 87.5 and 100 percent. Halves go to the even neighbour, so
// 12.5 shows 12 and 62.5 shows 62, while 37.5 shows 38 and 87.5 shows 88. An eighth is exact in
// binary, so these really are ties.
TEST(S0Scene, ReadoutPercentRoundsHalvesToEvenAndAZeroFrameShowsNoRate) {
    // A rise of 0.125 per 0.02 s step walks the power through every eighth, which includes exact halves
    // of a percent.
    S0PrototypeConfig config;
    config.powerRisePerSecond = 6.25f;
    test::S0SceneLoop loop;
    S0SceneController& controller = loop.AddController(S0Scenario::Flat, config);
    const struct {
        int steps;
        const char* power;
    } cases[] = {{1, "power 12% |"}, {2, "power 25% |"}, {3, "power 38% |"},
                 {5, "power 62% |"}, {7, "power 88% |"}, {8, "power 100% |"}};
    for (const auto& c : cases) {
        // The signature is null until the first frame has started the controller. A frame is
        // shorter than a fixed step, so the count grows by at most one per frame and the loop
        // cannot jump over the wanted step.
        while (controller.Signature() == nullptr || controller.Signature()->FixedFrames() < c.steps)
            loop.RunFrame();
        ASSERT_EQ(controller.Signature()->FixedFrames(), c.steps);
        const std::string line = controller.ReadoutLines()[3];
        // Searching backwards from position 0 can match only at the start, so this tests the
        // beginning of the line and ignores the torque after it.
        EXPECT_EQ(line.rfind(c.power, 0), 0u) << "after " << c.steps << " steps: " << line;
    }

    // Starts a frame of zero length on the clock alone, without running the scene. The rate must
    // then read 0.0 instead of the result of dividing by zero.
    loop.GetTime().BeginFrame(0.0f);
    EXPECT_EQ(controller.ReadoutLines()[1].rfind("FPS 0.0 | fixed 0.0200s | frame ", 0), 0u)
        << controller.ReadoutLines()[1];
}

} // namespace
} // namespace game
