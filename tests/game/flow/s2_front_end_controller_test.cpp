// The front end as a player meets it: the home page's texts and recommendation, the level cards with
// stars and locks, the detail panel's action, the settings switch, the way into the editor, layout in
// the safe area, and damaged progress that still gives sane pages and is left as it was.
#include "game/flow/front_end_loop.hpp"
#include "game/flow/s2_level_catalog.hpp"
#include "game/flow/s2_session.hpp"
#include "host/prefs/prefs_test_folder.hpp"
#include "host/render/image_io.hpp"

#include <algorithm>
#include <array>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <string>
#include <variant>
#include <vector>

namespace game {
namespace {

using host::GuiElementKind;

// Runs the game's front end in a test loop on a real preference store and compares what it draws,
// stores and selects with fixed expectations. A test seeds the store by key, builds a loop on it,
// presses things by their visible text, then reads the draw records, the session and the scene
// name. The store is the state that the test and the loop share, so a change made on one side
// shows on the other. A loop refers to the store it was given, so it has to be gone before that
// store is reset or replaced.
class FrontEndTest : public host::PrefsTestFolder {
protected:
    void SetUp() override {
        // The base fixture is set up before Open() is called and torn down after the store is
        // gone; keep this nesting when adding to either method.
        PrefsTestFolder::SetUp();
        store.emplace(Open());
    }
    void TearDown() override {
        // Destroys the store first, so no open store remains when the base fixture's teardown
        // runs.
        store.reset();
        PrefsTestFolder::TearDown();
    }
    // Seeds one level's stars under the key the pages read: Stars(3, 2) sets "S2.Level.3.Stars" to
    // 2. Levels count from 1, the value is written unchecked, and nothing is saved to disk here.
    void Stars(int level, int stars) { store->SetInt("S2.Level." + std::to_string(level) + ".Stars", stars); }

    // Optional so that it can be opened only after the base set-up and be swapped for another
    // store in mid-test. The address &*store is valid only until the next reset or emplace.
    std::optional<host::PreferenceStore> store;
};

// The main button's text when level 1 is recommended and has no stars. Texts are matched whole, so
// the spaces before the arrow count too.
const char* const FirstBuild = "开始第一次装配   ▶";

TEST_F(FrontEndTest, FreshProgressOpensOnTheHomePageOfferingTheFirstLevel) {
    // Nothing has been seeded, so everything below is what absent keys give: level 1 recommended,
    // no stars, no points.
    test::FrontEndLoop loop(*store);
    ASSERT_NE(loop.controller, nullptr);
    EXPECT_EQ(loop.controller->CurrentPage(), S2FrontEndController::Page::Home);
    EXPECT_FALSE(loop.controller->SettingsOpen());
    EXPECT_EQ(loop.Stepper().GetScreen().TargetFrameRate(), 60);
    EXPECT_TRUE(loop.Stepper().GetScreen().KeepAwake());

    for (const char* text :
         {"VANTOREL  //  TEST LAB", "工程档案  0000   ·   本地保存", "BUILD  ·  TEST  ·  IMPROVE", "Vantorel",
          "把结构画出来，让物理给出答案。", "选择测试", "设置", "CURRENT TEST", "01  点火试跑",
          "完成 0/4    获得 0 ★    下一目标  18 秒"})
        EXPECT_TRUE(loop.Shows(text)) << text;
    const host::GuiDrawRecord* main = loop.Find(FirstBuild);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->kind, GuiElementKind::Button);
    EXPECT_EQ(main->styleName, "primary");
    EXPECT_EQ(main->rect, (host::Rect{54, 432, 380, 74}));
    // The current-test panel: 38 from the right edge, 34 above the bottom.
    EXPECT_EQ(loop.Find("CURRENT TEST")->rect, (host::Rect{1280 - 448 + 24, 720 - 160 + 16, 362, 22}));
    // Without the optional picture the page starts with its veils; no picture is drawn.
    EXPECT_TRUE(loop.Textures(S2FrontEndController::BackdropPictureName).empty());
    ASSERT_EQ(loop.Textures("LeftVignette").size(), 1u);
    // The veil covers 72 % of the width, 921.6 of 1280, at full height.
    EXPECT_EQ(loop.Textures("LeftVignette")[0].rect, (host::Rect{0, 0, 0.72f * 1280, 720}));

    ASSERT_TRUE(loop.Press(FirstBuild));
    // One press has two effects: the session learns the level and the editor scene is loaded.
    EXPECT_EQ(loop.Session().SelectedLevelId(), 1);
    EXPECT_EQ(loop.SceneName(), S2FrontEndController::EditorSceneName);
}

// The rows agree with one rule: take the first unlocked level without stars, and if there is none,
// the highest unlocked level that is available. With stars {1, 3} and level 3 still locked, level
// 2 is offered again.
TEST_F(FrontEndTest, TheRecommendationFollowsTheStoredProgress) {
    struct Case {
        const char* what;
        int unlocked;
        // Entry 0 is level 1. Levels past the end of the list get no key at all, which has to
        // count as no stars.
        std::vector<int> stars; // levels 1, 2, …
        int points;
        const char* mainButton;
        const char* panelTitle;
        // Counts the levels with at least one star, adds up the stars and names the recommended
        // level's target time. Stars {1, 3} give 2/4, 4 stars and level 2's 24 seconds.
        const char* panelStats;
        // Points are padded to four digits but not cut: 40 reads 0040, while 12345 stays whole.
        const char* archive;
    };
    const Case cases[] = {
        {"level 1 done",
         2,
         {2},
         40,
         "继续测试  02  低坡热身   ▶",
         "02  低坡热身",
         "完成 1/4    获得 2 ★    下一目标  24 秒",
         "工程档案  0040   ·   本地保存"},
        {"level 2 starred but locked next",
         2,
         {1, 3},
         0,
         "继续测试  02  低坡热身   ▶",
         "02  低坡热身",
         "完成 2/4    获得 4 ★    下一目标  24 秒",
         "工程档案  0000   ·   本地保存"},
        {"all four starred: the highest available unlocked again",
         5,
         {3, 3, 2, 1},
         12345,
         "继续测试  04  高台接力   ▶",
         "04  高台接力",
         "完成 4/4    获得 9 ★    下一目标  34 秒",
         "工程档案  12345   ·   本地保存"},
        {"a later level starred, an earlier one not",
         4,
         {0, 0, 3},
         7,
         "开始第一次装配   ▶",
         "01  点火试跑",
         "完成 1/4    获得 3 ★    下一目标  18 秒",
         "工程档案  0007   ·   本地保存"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Rows share one store, so it is emptied first. Otherwise level 4's star from the third
        // row would survive into the fourth, which would then count 2/4 instead of 1/4.
        store->DeleteAll();
        store->SetInt("S2.HighestUnlocked", c.unlocked);
        store->SetInt("S2.EngineeringPoints", c.points);
        for (std::size_t i = 0; i < c.stars.size(); ++i)
            Stars(static_cast<int>(i) + 1, c.stars[i]);
        test::FrontEndLoop loop(*store);
        EXPECT_TRUE(loop.Shows(c.mainButton));
        EXPECT_TRUE(loop.Shows(c.panelTitle));
        EXPECT_TRUE(loop.Shows(c.panelStats));
        EXPECT_TRUE(loop.Shows(c.archive));
        // Asks the rule itself for the level, so the button has to lead where RecommendedLevel
        // points and not merely carry the right text.
        const int expected = S2FrontEndController::RecommendedLevel(S2Progress(&*store)).id;
        ASSERT_TRUE(loop.Press(c.mainButton));
        EXPECT_EQ(loop.Session().SelectedLevelId(), expected);
    }
}

// The seeded progress puts every card state on one page: levels 1 and 2 have stars, level 3 is
// open without any, level 4 is locked. The total of 4 stars is 3 + 1.
TEST_F(FrontEndTest, LevelCardsShowStarsLocksAndTheSelection) {
    store->SetInt("S2.HighestUnlocked", 3);
    store->SetInt("S2.EngineeringPoints", 95);
    Stars(1, 3);
    Stars(2, 1);
    test::FrontEndLoop loop(*store);
    ASSERT_TRUE(loop.Press("选择测试"));
    EXPECT_EQ(loop.controller->CurrentPage(), S2FrontEndController::Page::Levels);

    EXPECT_TRUE(loop.Shows("测试档案"));
    EXPECT_TRUE(loop.Shows("已获星级  4 ★   ·   工程分 95"));
    EXPECT_TRUE(loop.Shows("CHAPTER 01  /  基础结构试验"));
    EXPECT_TRUE(loop.Shows("★★★"));
    EXPECT_TRUE(loop.Shows("★☆☆"));
    EXPECT_TRUE(loop.Shows("●  可开始"));
    EXPECT_TRUE(loop.Shows("LOCKED  ·  完成前一关后解锁"));
    EXPECT_TRUE(loop.Shows("高级结构测试区"));
    EXPECT_TRUE(loop.Shows("05–10  新零件与复合地形正在开发"));
    // Works because Shows compares whole texts: the teaser's "05–10 …" does not count as "05".
    EXPECT_FALSE(loop.Shows("05")) << "levels 5–10 only appear in the teaser";

    // Cards: A = (1280 − 422) − 38 − 24 = 796 wide, each (796 − 42) / 4 = 188.5 with 14 between.
    std::vector<host::GuiDrawRecord> cards;
    // A card is a button without text, since its number, stars and subtitle are separate records.
    // That is how the cards are told from the page's other buttons.
    for (const auto& r : loop.Records())
        if (r.kind == GuiElementKind::Button && r.text.empty())
            cards.push_back(r);
    // An assertion that stops the test, because the loop below indexes four cards.
    ASSERT_EQ(cards.size(), 4u);
    // The selection starts on level 1 here, although level 3 is the first open level without
    // stars.
    const char* styles[] = {"levelCardSelected", "levelCard", "levelCard", "levelCardLocked"};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(cards[i].styleName, styles[i]);
        // The step is 188.5 + 14 = 202.5, so the cards start at 38, 240.5, 443 and 645.5. Floats
        // hold these values exactly, which allows an exact comparison.
        EXPECT_EQ(cards[i].rect, (host::Rect{38 + i * (188.5f + 14), 132, 188.5f, 330}));
        const auto thumbs = loop.Textures("LevelThumb_0" + std::to_string(i + 1));
        ASSERT_EQ(thumbs.size(), 1u);
        // The thumbnail is inset by 7 on the left, right and top: 174.5 wide, starting at 132 + 7
        // = 139.
        EXPECT_EQ(thumbs[0].rect, (host::Rect{cards[i].rect.x + 7, 139, 188.5f - 14, 142}));
        EXPECT_TRUE(loop.Shows("0" + std::to_string(i + 1)));
        EXPECT_TRUE(loop.Shows(S2LevelCatalog::Get(i + 1).subtitle));
    }
    // The detail panel of level 1 with its enter button.
    for (const char* text : {"TEST  01  /  短跳台 · 速度建立", "任务", "预算  90 C       目标  18 秒",
                             "轮胎  2–6       发动机  ≤ 1", "三星成本  ≤ 70 C"})
        EXPECT_TRUE(loop.Shows(text)) << text;
    EXPECT_TRUE(loop.Shows("提示  ·  " + S2LevelCatalog::Get(1).tip));
    const host::GuiDrawRecord* enter = loop.Find("进入造车  ▶");
    ASSERT_NE(enter, nullptr);
    // In plain numbers (882, 540, 340, 48): 24 in from the detail panel's left edge and 62 above
    // its bottom.
    EXPECT_EQ(enter->rect, (host::Rect{1280 - 422 + 24, 132 + 470 - 62, 388 - 48, 48}));

    // What the store says shows on the next frame: the pages keep no copy of the progress.
    Stars(3, 2);
    store->SetInt("S2.HighestUnlocked", 4);
    store->SetInt("S2.EngineeringPoints", 120);
    // Writing to the store draws nothing, so a new frame is needed before looking. Stars are now 3
    // + 1 + 2 = 6, and unlocking level 4 removes the last locked caption.
    loop.Frame();
    EXPECT_TRUE(loop.Shows("★★☆"));
    EXPECT_TRUE(loop.Shows("已获星级  6 ★   ·   工程分 120"));
    EXPECT_FALSE(loop.Shows("LOCKED  ·  完成前一关后解锁"));
}

// Selecting and entering are separate steps: a locked level can be selected and its details read,
// but the enter button is missing.
TEST_F(FrontEndTest, ALockedCardSelectsButCannotBeEntered) {
    store->SetInt("S2.HighestUnlocked", 2);
    test::FrontEndLoop loop(*store);
    ASSERT_TRUE(loop.Press("选择测试"));
    ASSERT_TRUE(loop.Press("04")); // the card's number label presses the card beneath it
    EXPECT_EQ(loop.controller->SelectedLevel(), 4);
    EXPECT_TRUE(loop.Shows("TEST  04  /  错层 · 连续台阶 · 动力取舍"));
    EXPECT_TRUE(loop.Shows("轮胎  2–6       发动机  ≤ 2"));
    // The locked notice takes the enter button's place as a box, not a button. The whole-text
    // match keeps it apart from the card's longer "LOCKED" caption.
    const host::GuiDrawRecord* lockedBox = loop.Find("完成前一关后解锁");
    ASSERT_NE(lockedBox, nullptr);
    EXPECT_EQ(lockedBox->kind, GuiElementKind::Box);
    EXPECT_EQ(lockedBox->styleName, "levelLocked");
    EXPECT_FALSE(loop.Shows("进入造车  ▶"));
    // Pressing the locked card's thumbnail, under its dimming veil, still selects it.
    ASSERT_TRUE(loop.Press("02"));
    const auto thumb = loop.Textures("LevelThumb_03");
    ASSERT_EQ(thumb.size(), 1u);
    // A tap by position, as the picture itself has to take it: 20 in from the corner lies well
    // inside the 174.5 by 142 thumbnail. Level 2 was selected just before, so reaching 3 proves
    // that this tap did it.
    loop.TapAt({thumb[0].rect.x + 20, thumb[0].rect.y + 20});
    EXPECT_EQ(loop.controller->SelectedLevel(), 3);

    // A finger does what the mouse does.
    ASSERT_TRUE(loop.Press("02", true));
    ASSERT_TRUE(loop.Press("进入造车  ▶", true));
    // The session gets level 2, the card selected when entering, not level 3 that was tapped
    // earlier.
    EXPECT_EQ(loop.Session().SelectedLevelId(), 2);
    EXPECT_EQ(loop.SceneName(), S2FrontEndController::EditorSceneName);
}

TEST_F(FrontEndTest, WithoutTheEditorSceneTheChoiceIsKeptAndTheFrontEndStays) {
    // The last argument leaves the editor scene out. Entering then still records the level in the
    // session, the scene stays, and the page must go on taking presses, as the way back home
    // shows.
    test::FrontEndLoop loop(*store, {1280, 720}, false);
    ASSERT_TRUE(loop.Press("选择测试"));
    ASSERT_TRUE(loop.Press("进入造车  ▶"));
    EXPECT_EQ(loop.Session().SelectedLevelId(), 1);
    EXPECT_EQ(loop.SceneName(), S2FrontEndController::SceneName);
    ASSERT_TRUE(loop.Press("← 首页"));
    EXPECT_TRUE(loop.Shows(FirstBuild));
}

TEST_F(FrontEndTest, TheGhostCarSwitchIsStoredAtOnce) {
    test::FrontEndLoop loop(*store);
    ASSERT_TRUE(loop.Press("设置"));
    EXPECT_TRUE(loop.Shows("幽灵车"));
    const host::GuiDrawRecord* shown = loop.Find("显示");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->styleName, "levelSelected");
    // The panel's corner is at (400, 180), so the switch sits at (690, 334).
    EXPECT_EQ(shown->rect, (host::Rect{400 + 290, 180 + 154, 150, 54}));
    ASSERT_TRUE(loop.Press("显示"));
    // The test never calls Save, so a store without unsaved changes means the press itself saved.
    EXPECT_FALSE(store->HasUnsavedChanges());
    EXPECT_EQ(store->GetInt("S2.Ghosts"), 0);
    EXPECT_FALSE(S2Progress(&*store).GhostsEnabled());
    // The button's text is the current state, not the action. After hiding, it has to be found
    // under its other text, and pressing that switches back.
    EXPECT_EQ(loop.Find("隐藏")->styleName, "secondary");
    ASSERT_TRUE(loop.Press("隐藏"));
    EXPECT_TRUE(S2Progress(&*store).GhostsEnabled());
    // nullopt means the key was never written: working the ghost switch must not store a default
    // for sound as a side effect.
    EXPECT_EQ(store->GetInt("S2.Sound"), std::nullopt) << "the sound switch is its own";
}

TEST_F(FrontEndTest, TheSoundSwitchIsStoredAtOnceAndTheOverlayHoldsThePageBeneath) {
    test::FrontEndLoop loop(*store);
    ASSERT_TRUE(loop.Press("设置"));
    EXPECT_TRUE(loop.controller->SettingsOpen());
    EXPECT_TRUE(loop.Shows("声音"));
    const host::GuiDrawRecord* on = loop.Find("开启");
    ASSERT_NE(on, nullptr);
    EXPECT_EQ(on->styleName, "levelSelected");
    // The panel (480 × 360, room for the sound and ghost switches and the save state) is centred:
    // (1280/2 − 240, 720/2 − 180), the switch at (+290, +92).
    EXPECT_EQ(on->rect, (host::Rect{400 + 290, 180 + 92, 150, 58}));

    ASSERT_TRUE(loop.Press("开启"));
    EXPECT_FALSE(store->HasUnsavedChanges()) << "saved the moment it was pressed";
    {
        // A second store opened on the same file reads the value from disk, not from the first
        // store's memory. The inner scope closes it before the test goes on.
        host::PreferenceStore other = Open();
        EXPECT_EQ(other.GetInt("S2.Sound"), 0);
    }
    EXPECT_EQ(loop.Find("关闭")->styleName, "secondary");

    // The home page's buttons are still drawn beneath the veil but take no press.
    loop.TapAt({54 + 116, 520 + 29});
    EXPECT_EQ(loop.controller->CurrentPage(), S2FrontEndController::Page::Home);
    // (244, 469) is the centre of the main button, which would load the editor scene.
    loop.TapAt({54 + 190, 432 + 37});
    EXPECT_EQ(loop.SceneName(), S2FrontEndController::SceneName);

    ASSERT_TRUE(loop.Press("关闭"));
    EXPECT_EQ(store->GetInt("S2.Sound"), 1);
    ASSERT_TRUE(loop.Press("完成"));
    EXPECT_FALSE(loop.controller->SettingsOpen());
    EXPECT_FALSE(loop.Shows("声音"));
    // The same button works once the panel is closed, so it was the overlay that held it back.
    ASSERT_TRUE(loop.Press("选择测试"));
    EXPECT_EQ(loop.controller->CurrentPage(), S2FrontEndController::Page::Levels);
}

TEST_F(FrontEndTest, PagesSitInTheSafeAreaAndScaleWithTheScreen) {
    struct Case {
        const char* name;
        host::SizeInt screen;
        // The safe area is the screen less these margins in pixels. Uneven rows such as {40, 30,
        // 20, 10} reveal a left margin mixed up with a right one, which equal margins would hide.
        std::array<int, 4> insets; // left, top, right, bottom
        // The rows agree with the screen height / 900, at least 1, then cut to what fits 1280 x
        // 720 in the safe area. 1080 / 900 gives 1.2. At 1280x600 the fit is 600 / 720 = 0.833,
        // taken down to 0.83; with insets it is 560 / 720 = 0.778, taken down to 0.77.
        float scale;
        // At 1280x720 the formula gives 720 − 482 − 30 = 208, which the upper bound turns into
        // 110.
        float teaserHeight; // before scaling
    };
    // The teaser is H − 482 − 30 high within 74 … 110. Screens smaller than 1280 x 720 get a smaller
    // scale, so the page fits and the teaser keeps its 110 there too.
    const Case cases[] = {
        {"1280x720", {1280, 720}, {0, 0, 0, 0}, 1.0f, 110},
        {"1920x1080", {1920, 1080}, {0, 0, 0, 0}, 1.2f, 110},
        {"2400x1080", {2400, 1080}, {0, 0, 0, 0}, 1.2f, 110},
        {"1024x768", {1024, 768}, {0, 0, 0, 0}, 0.8f, 110},
        {"2400x1080 notch", {2400, 1080}, {110, 0, 110, 36}, 1.2f, 110},
        {"1920x1080 notch", {1920, 1080}, {120, 0, 120, 40}, 1.2f, 110},
        {"1280x600", {1280, 600}, {0, 0, 0, 0}, 0.83f, 110},
        {"1280x600 inset", {1280, 600}, {40, 30, 20, 10}, 0.77f, 110},
        {"2400x1400 inset", {2400, 1400}, {40, 30, 20, 10}, 1400 / 900.0f, 110},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::FrontEndLoop loop(*store, c.screen);
        // The insets are set before anything is read, so all the records below are laid out with
        // them.
        loop.SetInsets(c.insets[0], c.insets[1], c.insets[2], c.insets[3]);
        const float s = c.scale;
        const float l = static_cast<float>(c.insets[0]), t = static_cast<float>(c.insets[1]);
        // Left, top, width and height of the safe area stay in screen pixels; only the page's own
        // offsets are multiplied by s. For "1920x1080 notch" this gives l = 120, w = 1680 and h =
        // 1040.
        const float w = static_cast<float>(c.screen.width - c.insets[0] - c.insets[2]);
        const float h = static_cast<float>(c.screen.height - c.insets[1] - c.insets[3]);
        EXPECT_NEAR(loop.controller->StyleScale(), s, 1e-6f);
        const host::GuiDrawRecord* background = &loop.Records()[0];
        EXPECT_EQ(background->styleName, "background");
        // The page's colour reaches under the notches.
        EXPECT_EQ(background->rect, (host::Rect{0.0f, 0.0f, static_cast<float>(c.screen.width),
                                                static_cast<float>(c.screen.height)}));
        // Anchored to the top left of the safe area. For "1920x1080 notch" x is 120 + 54 × 1.2 =
        // 184.8 and y is 520 × 1.2 = 624.
        EXPECT_EQ(loop.Find("选择测试")->rect, (host::Rect{l + 54 * s, t + 520 * s, 232 * s, 58 * s}));
        const host::Rect caption = loop.Find("CURRENT TEST")->rect;
        // Anchored to the right edge of the safe area: 120 + 1680 − 537.6 + 28.8 = 1291.2 for
        // "1920x1080 notch". The tolerance absorbs float rounding, which depends on the order of
        // the sums.
        EXPECT_NEAR(caption.x, l + w - 448 * s + 24 * s, 1e-3f);
        EXPECT_NEAR(caption.y, t + h - 160 * s + 16 * s, 1e-3f);

        ASSERT_TRUE(loop.Press("设置"));
        const host::Rect done = loop.Find("完成")->rect;
        // Centred in the safe area, not on the screen: in "2400x1400 inset" the middle is 40 +
        // 2340 / 2 = 1210, not 1200.
        EXPECT_NEAR(done.x, l + w / 2 - 240 * s + 36 * s, 1e-3f);
        EXPECT_NEAR(done.y, t + h / 2 - 180 * s + 274 * s, 1e-3f);
        ASSERT_TRUE(loop.Press("完成"));

        ASSERT_TRUE(loop.Press("选择测试"));
        const host::GuiDrawRecord* teaser = nullptr;
        // The teaser is picked by its style and its place near the left edge. The position test
        // leaves out panels of the same style further right, and the last match wins.
        for (const auto& r : loop.Records())
            if (r.kind == GuiElementKind::Box && r.styleName == "glassPanel" && r.rect.x < l + 100 * s)
                teaser = &r;
        ASSERT_NE(teaser, nullptr);
        EXPECT_NEAR(teaser->rect.height, c.teaserHeight * s, 1e-3f);
        EXPECT_NEAR(teaser->rect.y, t + 482 * s, 1e-3f);
        EXPECT_NEAR(loop.Find("← 首页")->rect.x, l + 32 * s, 1e-3f);
        EXPECT_NEAR(loop.Find("进入造车  ▶")->rect.x, l + w - 422 * s + 24 * s, 1e-3f);
    }
}

TEST_F(FrontEndTest, TheBackdropPictureIsUsedWhenPresent) {
    const std::filesystem::path folder = Folder() / "resources";
    std::filesystem::create_directories(folder);
    host::Image picture;
    picture.width = 64;
    picture.height = 36;
    // Four bytes per pixel. At 64 by 36 the picture has the screen's 16:9 shape, so it can fill
    // 1280 by 720 undistorted.
    picture.rgba.assign(64 * 36 * 4, 200);
    ASSERT_TRUE(host::SaveImagePng(picture, folder / "WorkshopBackdrop.png"));

    test::FrontEndLoop loop(*store, {1280, 720}, true, {folder});
    ASSERT_NE(loop.controller->WorkshopBackdrop(), nullptr);
    const auto home = loop.Textures(S2FrontEndController::BackdropPictureName);
    ASSERT_EQ(home.size(), 1u);
    EXPECT_EQ(home[0].rect, (host::Rect{0, 0, 1280, 720}));
    // Record 0 is the background colour. The picture has to follow at once, or it would cover what
    // was drawn before it.
    EXPECT_EQ(loop.Records()[1].text, S2FrontEndController::BackdropPictureName)
        << "first after the background";
    ASSERT_TRUE(loop.Press("选择测试"));
    EXPECT_EQ(loop.Textures(S2FrontEndController::BackdropPictureName).size(), 1u);
}

TEST_F(FrontEndTest, DamagedProgressGivesSanePagesAndIsLeftAsItWas) {
    using Value = std::variant<int, float, std::string>;
    struct Case {
        const char* what;
        // Each value keeps its own type, so a key normally holding a number can be seeded with
        // text.
        std::vector<std::pair<std::string, Value>> stored;
        std::vector<const char*> home;
        std::vector<const char*> levels;
        // Shows how the stored unlock value is limited: −3 counts as 1 and leaves three cards
        // locked, while 99 and 4 lock none.
        int lockedCards;
    };
    // In the first row 7 stars count as 3 and −2 as none, giving 1/4 and 3 stars; level 2 is
    // locked, so level 1 is offered again. Text in place of a number reads as if nothing were
    // stored, so the points "lots" show as 0000.
    const Case cases[] = {
        {"stars 7 and −2, unlocked −3",
         {{"S2.Level.1.Stars", 7}, {"S2.Level.2.Stars", -2}, {"S2.HighestUnlocked", -3}},
         {"继续测试  01  点火试跑   ▶", "完成 1/4    获得 3 ★    下一目标  18 秒"},
         {"★★★", "已获星级  3 ★   ·   工程分 0"},
         3},
        {"unlocked 99, points as text, a design that does not parse",
         {{"S2.HighestUnlocked", 99},
          {"S2.EngineeringPoints", std::string("lots")},
          {"S2.Level.1.Blueprint", std::string("{not a design")},
          {"S2.Level.1.BestTime", -4.0f}},
         {FirstBuild, "工程档案  0000   ·   本地保存"},
         {"已获星级  0 ★   ·   工程分 0"},
         0},
        {"stars as text, sound 7, negative points",
         {{"S2.Level.3.Stars", std::string("three")},
          {"S2.Sound", 7},
          {"S2.HighestUnlocked", 4},
          {"S2.EngineeringPoints", -50}},
         {FirstBuild},
         {"●  可开始"},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store->DeleteAll();
        for (const auto& [key, value] : c.stored)
            if (const int* i = std::get_if<int>(&value))
                store->SetInt(key, *i);
            else if (const float* f = std::get_if<float>(&value))
                store->SetFloat(key, *f);
            else
                store->SetString(key, std::get<std::string>(value));
        // Saves the seeded values first, so that unsaved changes found later can only come from
        // the pages.
        ASSERT_TRUE(store->Save());
        {
            // The loop lives in its own scope, so anything it might write while being destroyed
            // also happens before the checks on the store.
            test::FrontEndLoop loop(*store);
            for (const char* text : c.home)
                EXPECT_TRUE(loop.Shows(text)) << text;
            ASSERT_TRUE(loop.Press("设置"));
            // Either text will do for the stored 7. What matters is that the switch is drawn and
            // that opening the panel does not rewrite the value.
            EXPECT_TRUE(loop.Shows("关闭") || loop.Shows("开启"));
            ASSERT_TRUE(loop.Press("完成"));
            ASSERT_TRUE(loop.Press("选择测试"));
            for (const char* text : c.levels)
                EXPECT_TRUE(loop.Shows(text)) << text;
            int locked = 0;
            for (const auto& r : loop.Records())
                locked += r.styleName == "levelCardLocked" ? 1 : 0;
            EXPECT_EQ(locked, c.lockedCards);
            for (int id = 1; id <= 4; ++id) {
                ASSERT_TRUE(loop.Press("0" + std::to_string(id)));
                EXPECT_EQ(loop.controller->SelectedLevel(), id);
            }
            ASSERT_TRUE(loop.Press("← 首页"));
        }
        EXPECT_FALSE(store->HasUnsavedChanges()) << "the pages only read";
        // Reads the file afresh and expects the raw values: 7 stars must still be 7, though the
        // page showed three.
        host::PreferenceStore reopened = Open();
        for (const auto& [key, value] : c.stored) {
            SCOPED_TRACE(key);
            if (const int* i = std::get_if<int>(&value))
                EXPECT_EQ(reopened.GetInt(key), *i);
            else if (const float* f = std::get_if<float>(&value))
                EXPECT_EQ(reopened.GetFloat(key), *f);
            else
                EXPECT_EQ(reopened.GetString(key), std::get<std::string>(value));
        }
    }
}

} // namespace
} // namespace game

namespace game {
namespace {

// "本地保存" only while the progress reaches the device; otherwise the page says what happens to it.
TEST_F(FrontEndTest, TheArchiveLabelAndSettingsSayWhetherProgressIsSaved) {
    // Declared outside the table because the third row's open function fills it in and the lock
    // has to last beyond that call. It stays null until then.
    sqlite3* holder = nullptr;
    const struct {
        const char* what;
        // A function rather than a finished store, so each store is opened only when its row's
        // turn comes. The row that locks the file has to come after the one that needs it free,
        // since the lock is held until the end of the test.
        std::function<host::PreferenceStore()> open;
        const char* label;
        const char* detail;
    } cases[] = {
        {"a sound store on disk", [this] { return Open(); }, "工程档案  0000   ·   本地保存",
         "进度保存在这台设备上"},
        {"no store at all", [] { return host::PreferenceStore::OpenInMemory(); },
         "工程档案  0000   ·   未存档", "没有可用的存档，关闭后进度不会保留"},
        {"a store another program holds",
         [&] {
             sqlite3_open(StoreFile().c_str(), &holder);
             sqlite3_exec(holder,
                          "PRAGMA locking_mode = EXCLUSIVE; BEGIN IMMEDIATE; "
                          "INSERT OR REPLACE INTO preferences VALUES('held', 0, 1); COMMIT",
                          nullptr, nullptr, nullptr);
             return Open();
         },
         "工程档案  0000   ·   保存暂缓", "暂时读不到存档，能读到时自动合并"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Closes the old store first. Without this, c.open() would run while that store was still
        // open, since emplace replaces it only after its argument is ready, and it could stand in
        // the way of the exclusive lock.
        store.reset();
        store.emplace(c.open());
        test::FrontEndLoop loop(*store);
        EXPECT_TRUE(loop.Shows(c.label));
        ASSERT_TRUE(loop.Press("设置"));
        loop.Frame();
        EXPECT_TRUE(loop.Shows(c.detail));
    }
    // Closing the connection releases the lock, after the last loop is done. SQLite accepts a null
    // handle here.
    sqlite3_close(holder);
}

} // namespace
} // namespace game
