// Scene start of the build editor: which design it opens per level and store content, the level's rules,
// the objects it makes, the camera, and what is stored when.
#include "game/build/editor/editor_scene_loop.hpp"
#include "game/domain/blueprint_json.hpp"
#include "game/flow/s2_level_catalog.hpp"
#include "game/vehicle/sci_fi_visuals.hpp"

#include <fixtures/blueprint_fixtures.hpp>
#include <gtest/gtest.h>

namespace game {
namespace {

// Reads the raw text under the level's key, such as S2.Level.3.Blueprint for level 3, without
// going through Progress(). A missing key and an empty text both come back as "", so a caller
// can't tell the two apart.
std::string StoredText(host::PreferenceStore& store, int level) {
    return store.GetString("S2.Level." + std::to_string(level) + ".Blueprint").value_or("");
}

// Only the id differs from the standard design. The id therefore shows which stored design was
// opened, and comparing whole blueprints still proves an exact copy.
EditableBlueprint Named(std::string id) {
    EditableBlueprint design = fixtures::StandardDesign();
    design.id = std::move(id);
    return design;
}

TEST(EditorStart, ChoosesTheDesignByLevelAndStore) {
    struct Case {
        const char* what;
        int level;
        std::vector<std::pair<int, const char*>> stored; // level, design id
        const char* expectedId;
        bool awaiting;
    };
    // Level 3 with only level 2 stored opens "previous" and asks, but with only level 1 stored it
    // starts a new design. Two stored levels in one case show that the level's own design beats
    // the one before it, without a prompt.
    const Case cases[] = {
        {"fresh level 1", 1, {}, "level-1-player", false},
        {"level 1 never carries over", 1, {{2, "two"}}, "level-1-player", false},
        {"own design wins", 3, {{3, "mine"}, {2, "previous"}}, "mine", false},
        {"previous level's copy", 3, {{2, "previous"}}, "previous", true},
        {"only the level right before counts", 3, {{1, "older"}}, "level-3-player", false},
        {"new design of level 4", 4, {}, "level-4-player", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The store is declared before the loop that gets its address, so it is destroyed after
        // the loop.
        host::PreferenceStore store = host::PreferenceStore::OpenInMemory();
        test::EditorSceneLoop loop(c.level, &store);
        // The designs have to be saved before Start, because Start is what picks the design to
        // open.
        for (auto [level, id] : c.stored)
            ASSERT_TRUE(loop.Progress().SaveBlueprint(level, Named(id)));
        S1BuildEditorController& editor = loop.Start();
        EXPECT_EQ(editor.CurrentBlueprint().id, c.expectedId);
        EXPECT_EQ(editor.Session().AwaitingInheritanceChoice(), c.awaiting);
        EXPECT_EQ(editor.Level().id, c.level);
        EXPECT_EQ(editor.Session().Message(), "画车架：在建造区拖动鼠标或手指");
        if (c.awaiting) {
            EXPECT_EQ(StoredText(store, c.level), "") << "nothing stored while the prompt is open";
            EXPECT_EQ(editor.CurrentBlueprint(), Named(c.expectedId)) << "an exact copy";
        } else {
            // With no prompt, the level's text already matches the opened design right after
            // Start, even when that design is new and nothing has been edited.
            EXPECT_EQ(StoredText(store, c.level), BlueprintJson::Write(editor.CurrentBlueprint()));
        }
    }
}

TEST(EditorStart, PromptBlocksEveryInputUntilAnswered) {
    test::EditorSceneLoop loop(2);
    // Level 1's design is saved while level 2 has none, which is the one situation that opens the
    // prompt.
    ASSERT_TRUE(loop.Progress().SaveBlueprint(1, Named("previous")));
    S1BuildEditorController& editor = loop.Start();
    ASSERT_TRUE(editor.Session().AwaitingInheritanceChoice());
    // Taken before the input, so the wheel turn can be checked by exact equality.
    const float size = loop.Camera().OrthographicSize();
    // The drag would add a beam and the wheel would zoom if either got through. The checks below
    // need the design, the camera and level 2's slot all unchanged.
    loop.DragWorld({-2.0f, 3.0f}, {2.0f, 3.0f});
    loop.Wheel(3.0f);
    EXPECT_EQ(editor.CurrentBlueprint(), Named("previous"));
    EXPECT_EQ(loop.Camera().OrthographicSize(), size);
    EXPECT_FALSE(loop.Progress().HasStoredBlueprint(2));
}

TEST(EditorStart, UnreadableStoredDesignCountsAsAbsentAndSurvivesUntilTheFirstEdit) {
    host::PreferenceStore store = host::PreferenceStore::OpenInMemory();
    test::EditorSceneLoop loop(1, &store);
    // The broken text is written straight to the store, since SaveBlueprint takes a blueprint and
    // not a text.
    store.SetString("S2.Level.1.Blueprint", "{\"nodes\": [broken");
    S1BuildEditorController& editor = loop.Start();
    EXPECT_EQ(editor.CurrentBlueprint().id, "level-1-player");
    EXPECT_TRUE(editor.CurrentBlueprint().beams.empty());
    // Running frames without input shows that neither the start nor idle frames overwrite the
    // unreadable text.
    loop.RunFrames(3);
    EXPECT_EQ(StoredText(store, 1), "{\"nodes\": [broken");

    // This beam is the first accepted edit, and only now is the broken text replaced by the new
    // design's JSON.
    loop.DragWorld({-1.0f, 2.0f}, {1.0f, 2.0f});
    ASSERT_EQ(editor.CurrentBlueprint().beams.size(), 1u);
    EXPECT_EQ(StoredText(store, 1), BlueprintJson::Write(editor.CurrentBlueprint()));
}

TEST(EditorStart, RulesAreNarrowedToTheLevelInAPrivateCopy) {
    for (const S2LevelDefinition& level : S2LevelCatalog::All()) {
        SCOPED_TRACE(level.id);
        // A new asset for each level, with two values set by hand. maxEngines keeps its default,
        // which the 4 below has to match.
        BuildRules asset;
        asset.maxWheels = 5;
        asset.snapRadius = 0.3f;
        test::EditorSceneLoop loop(level.id);
        S1BuildEditorController& editor = loop.Start({}, asset);
        const BuildRules& rules = editor.Session().Rules();
        // The budget is the level's own figure, while the part limits take the lower of asset and
        // level: a level allowing 2 wheels gives min(5, 2) = 2, and one allowing 8 gives 5.
        EXPECT_EQ(rules.budget, level.budget);
        EXPECT_EQ(rules.maxWheels, std::min(5, level.maxWheels));
        EXPECT_EQ(rules.maxEngines, std::min(4, level.maxEngines));
        // The level has no say in the snap radius, so the asset's value must come through exactly.
        EXPECT_EQ(rules.snapRadius, 0.3f);
        EXPECT_EQ(asset.maxWheels, 5) << "the asset is never changed";
    }
}

TEST(EditorStart, MakesItsObjectsAndFramesTheAssemblyArea) {
    test::EditorSceneLoop loop(3);
    S1BuildEditorController& editor = loop.Start();
    host::Scene& scene = loop.GetScene();
    for (const char* name : {"Editable Blueprint", "Draw Preview", "Part Ghost", "Ground_Pit", "Build Area",
                             "Vehicle Assembly Curtain", "Example Car Guide", "Snap Point", "Snap Connection",
                             "Draw Start", "Draw End", "Edit Handle"})
        EXPECT_NE(scene.Find(name), nullptr) << name;
    // Find also returns inactive objects, so these are in the list above as well. ActiveSelf then
    // reads each object's own flag.
    for (const char* name : {"Part Ghost", "Snap Point", "Snap Connection", "Draw Start", "Draw End",
                             "Edit Handle", "Example Car Guide"})
        EXPECT_FALSE(scene.Find(name)->ActiveSelf()) << name << " starts hidden";
    EXPECT_NE(editor.Object().GetComponent<GestureRouter>(), nullptr);

    // The preview's order of 20 is below the ghost's 30, so the ghost is drawn over the line.
    const host::LineRenderer* preview = test::NamedComponent<host::LineRenderer>(editor, "Draw Preview");
    EXPECT_EQ(preview->SortingOrder(), 20);
    EXPECT_EQ(preview->StartWidth(), 0.16f);
    EXPECT_EQ(preview->StartColor(), SciFiVisuals::Orange);
    EXPECT_EQ(test::NamedComponent<host::SpriteRenderer>(editor, "Part Ghost")->SortingOrder(), 30);

    host::Camera& camera = loop.Camera();
    EXPECT_EQ(camera.BackgroundColor(), SciFiVisuals::Background);
    // Orthographic size is half the visible height, so the editor opens on 11 world units from
    // bottom to top.
    EXPECT_EQ(camera.OrthographicSize(), 5.5f);
    EXPECT_EQ(camera.Object().Position(), (host::Vec3{3.0f, 2.2f, -10.0f})) << "build area centre + 2.5";
    EXPECT_TRUE(editor.Panels().drawerExpanded);
    EXPECT_FALSE(editor.Camera().InOverview());
    EXPECT_EQ(editor.Panels().tool, BuildTool::Frame);
}

TEST(EditorFrame, RewardToastCountsDownToZeroAndNoFurther) {
    test::EditorSceneLoop loop;
    S1BuildEditorController& editor = loop.Start();
    // At 1/60 s a frame, 0.05 s lasts three frames. The single frame leaves about 0.033, and the
    // three after it make 0.067 s in total, past the end, so the exact zero below needs the clamp.
    editor.Rewards().toastTime = 0.05f;
    loop.RunFrame();
    EXPECT_NEAR(editor.Rewards().toastTime, 0.05f - 1.0f / 60.0f, 1e-5f);
    loop.RunFrames(3);
    EXPECT_EQ(editor.Rewards().toastTime, 0.0f);
}

} // namespace
} // namespace game
