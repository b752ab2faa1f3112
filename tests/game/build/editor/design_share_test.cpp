// The editor's share and import: the code on the clipboard and in the message line, a pasted code loaded
// as one undoable edit under fresh ids, and every kind of bad paste refused whole with its own line.
#include "editor_scene_loop.hpp"
#include "fixtures/reference_designs.hpp"
#include "fixtures/share_code_fixtures.hpp"
#include "game/build/editor/design_share.hpp"
#include "game/domain/blueprint_json.hpp"
#include "game/flow/level_build_rules.hpp"
#include "game/flow/s2_level_catalog.hpp"
#include "host/clipboard/clipboard.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

namespace game {
namespace {

// Codes made here from fixture designs are fed back through the import, first by calling
// DesignShare directly and then through a running editor. ExampleCode supplies a good code and
// ImportOn reads one under a chosen level's rules; the bad pastes are cut or altered from that
// good code. The editor test carries a code from a level 1 scene to a level 2 scene through one
// in-memory clipboard. The last test uses the real SDL clipboard, which needs the video subsystem
// running.
std::string ExampleCode(std::int32_t level = 1) {
    return *DesignShare::Code(fixtures::ExampleCarDesign(level), level).code;
}

// The level is used twice, as the level being imported into and to derive the build rules the car
// is checked against. An empty optional stands for a clipboard that holds no text.
DesignImportResult ImportOn(std::int32_t level, const std::optional<std::string>& text) {
    return DesignShare::Import(text, level, S2LevelCatalog::Count(),
                               LevelBuildRules(BuildRules{}, S2LevelCatalog::Get(level)),
                               S0PrototypeConfig{});
}

TEST(DesignShare, BadPastesAreRefusedWithTheirOwnLine) {
    const std::string good = ExampleCode();
    // Changes exactly one character and keeps the length. Choosing between A and B ensures the new
    // character differs from the old one; a fixed letter could leave the code intact.
    const std::string damaged = good.substr(0, 20) + (good[20] == 'A' ? "B" : "A") + good.substr(21);
    // An empty design still encodes, so this code is well formed and is turned down by the level's
    // check, not by the decoder.
    const std::string empty = *DesignShare::Code(EditableBlueprint{}, 1).code;
    // Each altered code differs from the good one in one respect. The VT7 case swaps only the
    // four-character prefix and keeps the rest, so the version alone decides its message.
    const std::pair<std::optional<std::string>, std::string> cases[] = {
        {std::nullopt, "剪贴板里没有分享码"},
        {std::string(), "剪贴板里没有分享码"},
        {std::string("来看看我的车！"), "这不是车辆分享码"},
        {"VT7." + good.substr(4), "分享码来自更新版本的游戏，暂时无法导入"},
        {good.substr(0, good.size() - 8), "分享码不完整或已损坏，请重新复制"},
        {damaged, "分享码不完整或已损坏，请重新复制"},
        {good.substr(0, 12) + "!" + good.substr(13), "分享码不完整或已损坏，请重新复制"},
        {empty, "分享的车辆不适合本关：至少画一根车架梁"},
    };
    for (const auto& [text, message] : cases) {
        const DesignImportResult imported = ImportOn(1, text);
        EXPECT_FALSE(imported.design) << text.value_or("(none)");
        EXPECT_EQ(imported.message, message) << text.value_or("(none)");
    }
}

TEST(DesignShare, AShortCodeShowsWholeAndALongOneByItsStartAndEnd) {
    const std::string example = ExampleCode();
    EXPECT_EQ(DesignShare::Share(fixtures::ExampleCarDesign(1), 1, true).message, "分享码已复制：" + example);
    const EditableBlueprint limits = fixtures::LimitDesign(5);
    const DesignShareResult shared = DesignShare::Share(limits, 1, true);
    ASSERT_TRUE(shared.code);
    // The next check is meaningful only for a code over the whole-display limit. The shortened
    // form is the first 64 characters, an ellipsis and the last 16.
    ASSERT_GT(shared.code->size(), DesignShare::ShownWhole);
    EXPECT_EQ(shared.message, "分享码已复制：" + shared.code->substr(0, 64) + "…" +
                                  shared.code->substr(shared.code->size() - 16));
}

TEST(DesignShare, ACarFromAnotherLevelIsWelcomeWhenItPassesThisLevelsCheck) {
    const DesignImportResult same = ImportOn(1, ExampleCode(1));
    ASSERT_TRUE(same.design) << same.message;
    EXPECT_EQ(same.message, "已导入分享的车辆");
    EXPECT_EQ(same.design->id, "level-1-player");
    // The spaces and line break around the code imitate a careless copy and must not count as
    // damage.
    const DesignImportResult other = ImportOn(2, "  " + ExampleCode(1) + "\n");
    ASSERT_TRUE(other.design) << other.message;
    EXPECT_EQ(other.message, "已导入分享的车辆（原为第 1 关设计）");
    // The id is rewritten for the level that receives the car; only the message still names level
    // 1.
    EXPECT_EQ(other.design->id, "level-2-player");
    EXPECT_EQ(other.design->wheels, fixtures::ExampleCarDesign(1).wheels);
}

TEST(DesignShare, RenumberingMovesEveryIdAboveTheHistorysAndKeepsTheCar) {
    const EditableBlueprint example = fixtures::ExampleCarDesign(1);
    // The shift is the requested first id minus one, so 40 moves ids by 39, and 1, checked below,
    // moves nothing.
    const EditableBlueprint moved = DesignShare::Renumbered(example, 40);
    EXPECT_EQ(BlueprintJson::FindFault(moved), std::nullopt);
    EXPECT_EQ(moved.nodes.front().id, example.nodes.front().id + 39);
    EXPECT_EQ(moved.nextId, example.nextId + 39);
    // The runtime form must come out equal although the editor ids have moved.
    EXPECT_EQ(moved.ToRuntime(), example.ToRuntime());
    EXPECT_EQ(DesignShare::Renumbered(example, 1), example);
    // Shifting by almost MaxNextId would push nextId past its limit, so the design comes back
    // unchanged.
    EXPECT_EQ(DesignShare::Renumbered(example, BlueprintJson::MaxNextId), example) << "would leave the range";
}

TEST(DesignShare, TheEditorSharesToTheClipboardAndImportsAsOneUndoableEdit) {
    host::MemoryClipboard clipboard;
    std::string code;
    {
        // The inner scope ends the first scene before the level 2 scene starts. The clipboard is
        // declared outside it and carries the code across.
        test::EditorSceneLoop loop(1);
        S1BuildEditorController& editor = loop.Start();
        editor.LoadExampleCar();
        editor.ShareDesign(clipboard);
        ASSERT_TRUE(clipboard.Text());
        code = *clipboard.Text();
        EXPECT_TRUE(code.starts_with("VT1.")) << code;
        EXPECT_EQ(editor.Session().Message(), "分享码已复制：" + code);
    }
    test::EditorSceneLoop loop(2);
    S1BuildEditorController& editor = loop.Start();
    // Some history first, so that the import must take ids above it.
    editor.LoadExampleCar();
    // A copy is needed, because the import replaces the current design and the later checks
    // compare with this state and its nextId.
    const EditableBlueprint before = editor.CurrentBlueprint();
    const std::size_t undoDepth = editor.Session().History().UndoDepth();

    editor.ImportDesign(std::string("not a code"));
    EXPECT_EQ(editor.Session().Message(), "这不是车辆分享码");
    EXPECT_EQ(editor.CurrentBlueprint(), before);
    EXPECT_EQ(editor.Session().History().UndoDepth(), undoDepth);

    editor.ImportDesign(clipboard.Text());
    EXPECT_EQ(editor.Session().Message(), "已导入分享的车辆（原为第 1 关设计）");
    EXPECT_EQ(editor.Session().History().UndoDepth(), undoDepth + 1);
    const EditableBlueprint& imported = editor.CurrentBlueprint();
    // Beams are compared in runtime form because the import gave the editor's parts new ids.
    EXPECT_EQ(imported.ToRuntime().beams, fixtures::ExampleCarDesign(1).ToRuntime().beams);
    EXPECT_EQ(imported.id, "level-2-player");
    for (const EditableNode& node : imported.nodes)
        EXPECT_GE(node.id, before.nextId);
    // Stored at once, like every accepted edit.
    EXPECT_EQ(loop.Progress().LoadBlueprint(2), imported);

    editor.Session().History().Undo();
    EXPECT_EQ(editor.CurrentBlueprint(), before);
}

TEST(DesignShare, TheSystemClipboardGivesBackWhatItTook) {
    host::SystemClipboard clipboard;
    const bool videoWasOn = SDL_WasInit(SDL_INIT_VIDEO) != 0;
    // If video is already on, the left side is true and SetText isn't called, so the refusal is
    // tested only when video is off.
    EXPECT_TRUE(videoWasOn || !clipboard.SetText("VT1.before")) << "no clipboard before video starts";
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    EXPECT_TRUE(clipboard.SetText("VT1.test"));
    EXPECT_EQ(clipboard.Text(), "VT1.test");
    // SDL counts subsystem starts, so this undoes only the start made above and leaves video on if
    // it was on before.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

} // namespace
} // namespace game
