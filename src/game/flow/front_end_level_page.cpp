// The front end's level page: the four chapter-one cards with their thumbnails, stars and locks, the
// detail panel of the highlighted level, and the chapter-two teaser.
#include "game/domain/text_format.hpp"
#include "game/flow/s2_front_end_controller.hpp"
#include "game/flow/s2_level_catalog.hpp"
#include "game/flow/s2_progress.hpp"
#include "host/gui/gui.hpp"

#include <algorithm>

namespace game {

// Draws the level page and answers its presses in one immediate-mode pass: a call paints a control
// and reports its press, and later calls paint over earlier ones. DrawLevels first forces
// `_selectedLevel` into range, then runs the cards, which may change it, and then the detail
// panel, which reads it. Cards and panel both take the lock from Progress().HighestUnlocked(), so
// they agree about a level. Lengths are design units multiplied by `s`, and the styles must have
// been built before this runs.
void S2FrontEndController::DrawLevels(const host::Rect& safe, float top, float s) {
    const auto [gui, l, t, w, h] = BeginPage(safe, top);
    const FrontEndStyles& st = _styles;
    // The veils reach the screen's edges, under any notch. Only paint: the page's controls all come after it.
    const host::Rect screen = FullScreen();
    gui.Box(screen, st.topBar, host::BoxPresses::PassThrough);
    // The veil starts 55 % of the way down the page and runs to the bottom of the screen, not of
    // the safe area. With t = 0 and both heights 1000 it covers 550 to 1000. The texture's most
    // opaque texel is its bottom one, so the shade fades out upwards.
    gui.DrawTexture({0.0f, t + 0.55f * h, screen.width, screen.height - (t + 0.55f * h)},
                    _styles.bottomVignette.get());

    // Setting `_page` does not end this pass: the rest of the level page is still drawn once.
    if (gui.Button({l + 32 * s, t + 24 * s, 118 * s, 46 * s}, "← 首页", st.quietButton))
        _page = Page::Home;
    gui.Label({l + 174 * s, t + 18 * s, 520 * s, 48 * s}, "测试档案", st.detailTitle);
    gui.Label(
        {l + w - 390 * s, t + 25 * s, 350 * s, 30 * s},
        Format("已获星级  {0} ★   ·   工程分 {1}", {TotalStars(Progress()), Progress().EngineeringPoints()}),
        st.stat);

    // Must come before the cards and the panel: the id is looked up in the catalog and compared
    // with card ids 1 to 4.
    _selectedLevel = std::clamp(_selectedLevel, 1, 4);

    // The right column is placed first and the cards share what is left. With l = 0, w = 1280 and
    // s = 1 the panel starts at 858, the cards at 38, and `a` is 796, which leaves a 24 gap before
    // the panel.
    const float dx = l + w - 422 * s;
    const float cx = l + 38 * s;
    const float a = dx - cx - 24 * s;
    gui.Label({cx, t + 86 * s, a, 26 * s}, "CHAPTER 01  /  基础结构试验", st.eyebrow);

    // Four cards have three gaps of 14, hence 42. For a = 796 a card is 188.5 wide, and the fourth
    // spans 645.5 to 834, exactly the end of the column.
    const float cardWidth = (a - 42 * s) / 4.0f;
    for (int i = 0; i < 4; ++i)
        DrawLevelCard(i + 1, cx + static_cast<float>(i) * (cardWidth + 14 * s), t + 132 * s, cardWidth,
                      330 * s, s);

    // Drawn after the cards so that a card pressed in this pass already fills the panel.
    DrawDetails(dx, t + 132 * s, 388 * s, 470 * s, s);

    // Levels 5–10 are not selectable: they only show as this teaser.
    const float y2 = t + 482 * s;
    // Takes the height left above a 30 margin, within 74 to 110. At s = 1 a page 720 high leaves
    // 208 and gets 110; one 580 high leaves 68 and gets 74, so the margin gives way before the
    // text does.
    const float teaserHeight = std::clamp(t + h - y2 - 30 * s, 74 * s, 110 * s);
    gui.Box({cx, y2, a, teaserHeight}, st.glassPanel);
    gui.Label({cx + 22 * s, y2 + 12 * s, 220 * s, 22 * s}, "CHAPTER 02", st.eyebrow);
    gui.Label({cx + 22 * s, y2 + 35 * s, 430 * s, 30 * s}, "高级结构测试区", st.cardTitle);
    gui.Label({cx + 450 * s, y2 + 18 * s, a - 472 * s, 42 * s}, "05–10  新零件与复合地形正在开发", st.stat);
}

// The whole card is one button with no text of its own; picture, labels and strips are laid over
// it afterwards. `id` counts from 1 and must have both a catalog entry and a thumbnail.
void S2FrontEndController::DrawLevelCard(std::int32_t id, float x, float y, float w, float h, float s) {
    host::Gui& gui = *Host().gui;
    const FrontEndStyles& st = _styles;
    const S2LevelDefinition& level = S2LevelCatalog::Get(id);
    // With HighestUnlocked() at 2, levels 1 and 2 are open and 3 and 4 are locked.
    const bool locked = Progress().HighestUnlocked() < id;
    const bool selected = id == _selectedLevel;

    // A locked card still selects, so its detail panel can say how to unlock it.
    const host::GuiStyle& cardStyle = locked     ? st.levelCardLocked
                                      : selected ? st.levelCardSelected
                                                 : st.levelCard;
    // `selected` was read before this press, so the card's own highlight follows one pass later
    // than the detail panel.
    if (gui.Button({x, y, w, h}, {}, cardStyle))
        _selectedLevel = id;

    const host::Rect thumb{x + 7 * s, y + 7 * s, w - 14 * s, 142 * s};
    // Level 1 is at index 0; `at` throws for an id outside 1 to 4. Cropping keeps the picture's
    // proportions: a 174.5 by 142 frame shows the 16:9 image at about 252 wide and cuts its sides.
    gui.DrawTexture(thumb, _styles.levelThumbnails.at(static_cast<std::size_t>(id - 1)).get(),
                    host::ScaleMode::ScaleAndCrop);
    if (locked)
        gui.Box(thumb, st.topBar, host::BoxPresses::PassThrough);

    gui.Label({x + 16 * s, y + 158 * s, 58 * s, 42 * s}, Format("{0:00}", {id}), st.cardNumber);
    gui.Label({x + 70 * s, y + 160 * s, w - 86 * s, 38 * s}, level.title, st.cardTitle);
    gui.Label({x + 18 * s, y + 205 * s, w - 36 * s, 38 * s}, level.subtitle, st.cardMeta);

    // Room for a second line: on a narrow card the locked note wraps after "LOCKED  ·".
    const host::Rect status{x + 18 * s, y + h - 76 * s, w - 36 * s, 46 * s};
    const std::int32_t stars = Progress().Stars(id);
    if (locked)
        gui.Label(status, "LOCKED  ·  完成前一关后解锁", st.tiny);
    else if (stars >= 1)
        gui.Label(status, StarRow(stars), st.eyebrow);
    else
        gui.Label(status, "●  可开始", st.eyebrow);

    // The locked style wins over the selected one, so this strip is what marks a locked card as
    // selected.
    if (selected)
        gui.Box({x, y, w, 5 * s}, st.route, host::BoxPresses::PassThrough);
}

// Rows are placed from the top edge by fixed offsets, while the action sits on the bottom edge. At
// h = 470 s it starts at 408 s, 10 s below the tip box; a lower panel would make them overlap.
void S2FrontEndController::DrawDetails(float x, float y, float w, float h, float s) {
    host::Gui& gui = *Host().gui;
    const FrontEndStyles& st = _styles;
    const S2LevelDefinition& level = S2LevelCatalog::Get(_selectedLevel);
    const float left = x + 26 * s;
    const float width = w - 52 * s;

    gui.Box({x, y, w, h}, st.glassPanel);
    gui.Label({left, y + 24 * s, width, 24 * s}, Format("TEST  {0:00}  /  {1}", {level.id, level.subtitle}),
              st.eyebrow);
    gui.Label({left, y + 58 * s, width, 48 * s}, level.title, st.detailTitle);
    gui.Box({left, y + 116 * s, width, 1 * s}, st.route, host::BoxPresses::PassThrough);
    gui.Label({left, y + 138 * s, width, 22 * s}, "任务", st.eyebrow);
    gui.Label({left, y + 166 * s, width, 58 * s}, level.objective, st.body);
    gui.Label({left, y + 240 * s, width, 24 * s},
              Format("预算  {0:F0} C       目标  {1:F0} 秒", {level.budget, level.targetTime}), st.tiny);
    gui.Label(
        {left, y + 270 * s, width, 24 * s},
        Format("轮胎  {0}–{1}       发动机  ≤ {2}", {level.minWheels, level.maxWheels, level.maxEngines}),
        st.tiny);
    gui.Label({left, y + 300 * s, width, 24 * s}, Format("三星成本  ≤ {0:F0} C", {level.threeStarCost}),
              st.tiny);
    gui.Box({x + 22 * s, y + 338 * s, w - 44 * s, 60 * s}, st.panel, host::BoxPresses::PassThrough);
    gui.Label({x + 36 * s, y + 347 * s, w - 72 * s, 42 * s}, "提示  ·  " + level.tip, st.cardMeta);

    const host::Rect action{x + 24 * s, y + h - 62 * s, w - 48 * s, 48 * s};
    // The lock is tested first, so a level both locked and unavailable shows the lock text. Those
    // two cases draw a box instead of a button, which leaves EnterLevel reachable only for an
    // unlocked, available level.
    if (Progress().HighestUnlocked() < level.id)
        gui.Box(action, "完成前一关后解锁", st.levelLocked);
    else if (level.available) {
        if (gui.Button(action, "进入造车  ▶", st.primary))
            EnterLevel(level.id);
    } else
        gui.Box(action, "关卡正在开发", st.levelLocked);
}

} // namespace game
