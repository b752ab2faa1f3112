// The build editor scene's objects and its --level flag.
#include "app/editor_scene.hpp"

#include "app/command_args.hpp"
#include "game/audio/editor_sounds.hpp"
#include "game/audio/sound_director.hpp"
#include "game/build/editor/editor_comfort.hpp"
#include "game/build/editor/s1_build_editor_controller.hpp"
#include "game/build/editor/shared_car_import.hpp"
#include "game/domain/build_rules.hpp"
#include "game/domain/s0_prototype_config.hpp"
#include "game/domain/share_code.hpp"
#include "game/flow/s2_level_catalog.hpp"
#include "game/flow/s2_session.hpp"
#include "host/render/camera.hpp"
#include "host/runtime/scene_loader.hpp"
#include "host/scene/scene.hpp"

namespace app {

bool LevelFromSceneArgs(const std::vector<std::pair<std::string, std::string>>& sceneArgs,
                        std::optional<std::int32_t>& level, std::string& error) {
    // Cleared first so a value left by the caller cannot pass for a flag when none is given.
    level.reset();
    const std::int32_t count = game::S2LevelCatalog::Count();
    for (const auto& [flag, value] : sceneArgs) {
        if (flag != LevelFlag)
            continue;
        const std::optional<std::int32_t> parsed = ParseWholeNumber(value, 1, count);
        if (!parsed) {
            error = std::string(LevelFlag) + " needs a level number from 1 to " + std::to_string(count) +
                    ", not \"" + value + "\"";
            return false;
        }
        // No early exit: a later --level overwrites this one, so 2 then 5 gives 5. A bad value
        // anywhere still fails the whole call, even before or after a good one.
        level = *parsed;
    }
    return true;
}

void BuildEditorScene(host::Scene& scene) {
    host::GameObject& cameraObject = scene.CreateObject("Main Camera");
    cameraObject.SetLocalPosition({0.0f, 0.0f, -10.0f});
    cameraObject.AddComponent<host::Camera>().SetMain(true);

    host::GameObject& controllerObject = scene.CreateObject("S1 Build Editor");
    // The default rules go in here. The chosen level is not passed to this builder; it travels
    // through the session, set by ApplyEditorSceneLevel.
    controllerObject.AddComponent<game::S1BuildEditorController>().EditorConfigure(game::S0PrototypeConfig{},
                                                                                   game::BuildRules{});
    // After the controller: the sounds hear its presses in the same GUI pass and read its frame's state.
    controllerObject.AddComponent<game::SoundDirector>();
    controllerObject.AddComponent<game::EditorSounds>();
    controllerObject.AddComponent<game::EditorComfort>();
    controllerObject.AddComponent<game::SharedCarImport>();
}

bool RegisterEditorScene(host::SceneLoader& loader, const AppOptions& options, std::string& error) {
    std::optional<std::int32_t> level;
    // The level is parsed only to reject a bad flag before anything is registered; the number
    // itself is dropped here, and ApplyEditorSceneLevel parses the flags again to store it.
    if (!LevelFromSceneArgs(options.sceneArgs, level, error))
        return false;
    loader.Register(EditorSceneName, BuildEditorScene);
    return true;
}

std::optional<std::string>
CarFromSceneArgs(const std::vector<std::pair<std::string, std::string>>& sceneArgs) {
    std::optional<std::string> code;
    for (const auto& [flag, value] : sceneArgs)
        if (flag == CarFlag)
            code = value;
    // The last --car wins and its text is returned as it stands; reading it as a share code is
    // left to the caller.
    return code;
}

void ApplyEditorSceneLevel(const AppOptions& options, host::SessionValues& session) {
    const game::S2Session choice(&session);
    std::optional<std::int32_t> level;
    std::string error;
    if (const std::optional<std::string> code = CarFromSceneArgs(options.sceneArgs)) {
        // A code that cannot be read still reaches the editor, which tells the player why it was refused.
        if (const game::ShareCodeReadResult read =
                game::ShareCode::Read(*code, game::S2LevelCatalog::Count()))
            choice.SetSelectedLevelId(read.car->levelId);
        choice.SetSharedCar(*code);
    }
    // Runs after the share code so that an explicit --level overrides the car's level: a car built
    // for level 3 with --level 5 selects 5. A bad --level leaves the selection as it is, and its
    // message is dropped because RegisterEditorScene reports the same one.
    if (LevelFromSceneArgs(options.sceneArgs, level, error) && level)
        choice.SetSelectedLevelId(*level);
}

} // namespace app
