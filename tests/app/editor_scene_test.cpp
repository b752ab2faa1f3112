// The editor scene as the executable opens it: the --level flag, the session it sets, and scripted play
// through the binary that draws a beam and stores it.
#include "app/editor_scene.hpp"
#include "app/scene_registry.hpp"
#include "fixtures/game_process.hpp"
#include "game/domain/blueprint_json.hpp"
#include "game/flow/s2_session.hpp"
#include "host/prefs/preference_store.hpp"
#include "host/runtime/session_values.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace app {
namespace {

using fixtures::RunGame;

TEST(EditorSceneFlags, LevelMustBeAWholeNumberFromOneToTen) {
    std::optional<std::int32_t> level;
    std::string error;
    // Without the flag the call succeeds and leaves level empty, so an absent flag and a refused
    // one differ in the return value.
    EXPECT_TRUE(LevelFromSceneArgs({}, level, error));
    EXPECT_FALSE(level.has_value());
    for (const auto& [text, expected] :
         std::vector<std::pair<std::string, int>>{{"1", 1}, {"4", 4}, {"10", 10}}) {
        // The unrelated --scenario pair comes first, so the flag has to be found by name and not
        // by position.
        EXPECT_TRUE(LevelFromSceneArgs({{"--scenario", "Pit"}, {"--level", text}}, level, error)) << text;
        EXPECT_EQ(level, expected);
    }
    // 0 and 11 sit just outside the two ends of the range, 3x has a valid start, " 3" has a blank
    // that lenient number parsers skip, and 99999999999 exceeds the 32-bit maximum of 2147483647.
    for (const char* bad : {"0", "11", "-1", "abc", "3x", "", " 3", "99999999999"}) {
        // Cleared for each input, so a message left by the previous one cannot satisfy the
        // comparison below.
        error.clear();
        EXPECT_FALSE(LevelFromSceneArgs({{"--level", bad}}, level, error)) << bad;
        EXPECT_EQ(error, std::string("--level needs a level number from 1 to 10, not \"") + bad + "\"");
    }
}

TEST(EditorSceneFlags, LevelBecomesTheSessionsLevelOnce) {
    host::SceneLoader loader;
    AppOptions options;
    options.sceneArgs = {{"--level", "3"}};
    std::string error;
    ASSERT_TRUE(RegisterScenes(loader, options, error)) << error;
    EXPECT_TRUE(loader.Has("S1_BuildEditor"));
    host::SessionValues session;
    // Writes the level into the session values; the S2Session below is a temporary made over the
    // same object and reads it back.
    ApplyEditorSceneLevel(options, session);
    EXPECT_EQ(game::S2Session(&session).SelectedLevelId(), 3);

    options.sceneArgs = {{"--level", "11"}};
    EXPECT_FALSE(RegisterScenes(loader, options, error));
    // A fresh session, because the first one already holds 3 and could not show that 1 is what
    // remains after the refusal.
    host::SessionValues untouched;
    ApplyEditorSceneLevel(options, untouched);
    EXPECT_EQ(game::S2Session(&untouched).SelectedLevelId(), 1) << "a refused flag changes nothing";
}

TEST(EditorSceneExecutable, OpensOnALevelAndRefusesLevelsOutsideTheTable) {
    const auto dir =
        std::filesystem::path(::testing::TempDir()) / ("vantorel-exe-editor-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string common =
        " --headless --scene S1_BuildEditor --window 640x360 --data-dir \"" + dir.string() + "\"";
    const auto shot = dir / "level4.png";
    // A process id can come round again, and a picture left in the same folder would then pass the
    // existence check.
    std::filesystem::remove(shot);
    EXPECT_EQ(RunGame("--frames 3 --level 4 --screenshot \"" + shot.string() + "\"" + common), 0);
    EXPECT_TRUE(std::filesystem::exists(shot));
    EXPECT_EQ(RunGame("--frames 1 --level 11" + common), 2);
    EXPECT_EQ(RunGame("--frames 1 --level 0" + common), 2);
    EXPECT_EQ(RunGame("--frames 1 --level two" + common), 2);
}

TEST(EditorSceneExecutable, AScriptedDragDrawsABeamThatIsStoredAtOnce) {
    const auto dir = std::filesystem::path(::testing::TempDir()) /
                     ("vantorel-exe-editor-script-" + std::to_string(getpid()));
    // Emptied first: a preferences.db left under the same process id could already hold a beam,
    // and the count below would be off.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto script = dir / "draw.txt";
    // 1280 x 720 at scale 1: the canvas lies between the top bar (110 px) and the dock (82 px), left of
    // the 390 px drawer. Two strokes; the second one starts over the top bar and is ignored.
    std::ofstream(script) << "# two strokes, one of them in the top bar\n"
                             "drag 300 400 560 400 8\n"
                             "drag 300 60 560 60 8\n"
                             "wait 2\n"
                             "screenshot "
                          << (dir / "drawn.png").string() << "\n";
    // The stream above was a temporary, closed at the end of its statement, so the script is
    // complete on disk before the game reads it.
    ASSERT_EQ(RunGame("--headless --scene S1_BuildEditor --level 2 --script \"" + script.string() +
                      "\" --data-dir \"" + dir.string() + "\""),
              0);
    EXPECT_TRUE(std::filesystem::exists(dir / "drawn.png"));
    host::PreferenceStore store = host::PreferenceStore::Open(dir / "preferences.db");
    const std::optional<std::string> text = store.GetString("S2.Level.2.Blueprint");
    ASSERT_TRUE(text.has_value());
    const game::BlueprintReadResult read = game::BlueprintJson::Read(*text);
    ASSERT_TRUE(read) << read.error;
    EXPECT_EQ(read.blueprint->id, "level-2-player");
    // The stroke at y 400 is on the canvas; the one at y 60 starts inside the 110 px bar and would
    // make this 2 if it were accepted.
    EXPECT_EQ(read.blueprint->beams.size(), 1u);
}

} // namespace
} // namespace app
