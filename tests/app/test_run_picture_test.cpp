// The editor's test run in motion drawn through the world renderer's kept pictures against the same run
// drawing everything every frame: every frame of a launched car, the camera following it, compares
// equal pixel for pixel.
#include "app/editor_scene.hpp"
#include "fixtures/reference_designs.hpp"
#include "game/build/editor/s1_build_editor_controller.hpp"
#include "game/flow/s2_progress.hpp"
#include "game/flow/s2_session.hpp"
#include "host/log/log.hpp"
#include "host/prefs/preference_store.hpp"
#include "host/render/image_io.hpp"
#include "host/resources/resources.hpp"
#include "host/runtime/frame_stepper.hpp"
#include "host/runtime/scene_loader.hpp"
#include "host/scene/scene.hpp"
#include "host/sdl/sdl_platforms.hpp"
#include "host/sdl/sdl_render_device.hpp"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace app {
namespace {

/// The editor on level 1 with the example car, on its own headless surface, launched at once.
class LaunchedEditor {
public:
    // When no platform can be made, the constructor leaves early with _stepper null, so Launched()
    // answers false and the test stops before Frame() would use it.
    LaunchedEditor(host::SizeInt size, bool kept) {
        std::string error;
        _platform = host::CreateHeadlessPlatform(size, error);
        if (!_platform)
            return;
        // The switch is reached through the SDL device, hence the cast; it is set before the
        // stepper exists, so the first frame already runs in the chosen mode.
        if (auto* device = dynamic_cast<host::SdlRenderDevice*>(&_platform->Device()))
            device->SetLayerAllowed(kept);
        // The blueprint goes into the store, and level 1 into the session, before Start brings up
        // the scene, so both are there when the editor comes up.
        game::S2Progress(&_store).SaveBlueprint(1, fixtures::ExampleCarDesign(1));
        _scenes.Register(game::S1BuildEditorController::SceneName, BuildEditorScene);
        _stepper = std::make_unique<host::FrameStepper>(*_platform, _scenes, _log, _resources, &_store);
        game::S2Session(&_stepper->Session()).SetSelectedLevelId(1);
        _stepper->Start(game::S1BuildEditorController::SceneName);
        _stepper->Step(host::FrameDrawing::Skip);
        _stepper->CurrentScene()->ForEach<game::S1BuildEditorController>(
            [this](game::S1BuildEditorController& c) { _editor = &c; });
        if (_editor)
            _editor->Launch();
    }
    // Left to themselves the members would go in reverse order, _editor before _stepper. The reset
    // ends the stepper while _editor and the scenes, log, store and platform it was given are
    // still alive.
    ~LaunchedEditor() { _stepper.reset(); }
    bool Launched() const { return _stepper != nullptr && _editor && _editor->IsSimulating(); }
    void Frame(host::Image& capture) { _stepper->Step(host::FrameDrawing::Draw, &capture); }
    const host::WorldRenderer::Stats& Stats() const { return _stepper->World().LastStats(); }

private:
    std::unique_ptr<host::Platform> _platform;
    host::PreferenceStore _store = host::PreferenceStore::OpenInMemory();
    std::vector<std::string> _lines;
    host::Log _log = host::Log::Capturing(_lines);
    host::Resources _resources;
    host::SceneLoader _scenes;
    std::unique_ptr<host::FrameStepper> _stepper;
    host::Ref<game::S1BuildEditorController> _editor;
};

// Compares red, green and blue and leaves alpha out. Pictures of different sizes give the largest
// size_t, which is not 0 and so counts as a difference. For equal sizes both rgba arrays are taken
// to have the same length, since b is read at a's indices.
std::size_t DifferingPixels(const host::Image& a, const host::Image& b) {
    if (a.width != b.width || a.height != b.height)
        return static_cast<std::size_t>(-1);
    std::size_t differing = 0;
    for (std::size_t i = 0; i + 3 < a.rgba.size(); i += 4)
        differing +=
            a.rgba[i] != b.rgba[i] || a.rgba[i + 1] != b.rgba[i + 1] || a.rgba[i + 2] != b.rgba[i + 2] ? 1
                                                                                                       : 0;
    return differing;
}

TEST(TestRunPicture, KeptPicturesShowWhatDrawingEverythingShowsWhileTheCameraFollowsTheCar) {
    constexpr host::SizeInt Size{960, 540};
    LaunchedEditor kept(Size, true);
    LaunchedEditor everything(Size, false);
    ASSERT_TRUE(kept.Launched() && everything.Launched());
    const std::filesystem::path dir(::testing::TempDir());
    host::Image picture, expected;
    int framesKept = 0;
    int framesReachingNewTiles = 0;
    for (int frame = 0; frame < 240; ++frame) {
        // Both editors advance by one step per pass, so the two pictures belong to the same moment
        // of the run.
        kept.Frame(picture);
        everything.Frame(expected);
        framesKept += kept.Stats().fromLayer > 0 ? 1 : 0;
        // Tiles drawn while the kept run stays the same: the camera has reached new parts of the course.
        framesReachingNewTiles += kept.Stats().tilesDrawn > 0 && !kept.Stats().layerRedrawn ? 1 : 0;
        const std::size_t differing = DifferingPixels(picture, expected);
        if (differing != 0) {
            // FAIL() leaves the test, so the saved pair shows the first frame that differs.
            host::SaveImagePng(picture, dir / "test_run_kept.png");
            host::SaveImagePng(expected, dir / "test_run_everything.png");
            FAIL() << "frame " << frame << ": " << differing << " pixels differ (both saved to "
                   << dir.string() << ")";
        }
    }
    // Equal pictures would also come from a renderer that keeps nothing, so these counts demand
    // real use: at least 200 of the 240 frames with something from a kept picture, and 3 that drew
    // new tiles without redrawing the layer.
    EXPECT_GE(framesKept, 200) << "the course is shown from kept pictures while the car runs";
    EXPECT_GE(framesReachingNewTiles, 3) << "the camera followed the car onto new parts of the course";
}

} // namespace
} // namespace app
