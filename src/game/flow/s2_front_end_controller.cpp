// The front end's start, its GUI pass, the home page and the level choice that leads into the editor.
#include "game/flow/s2_front_end_controller.hpp"

#include "game/domain/text_format.hpp"
#include "game/flow/s2_level_catalog.hpp"
#include "game/flow/s2_progress.hpp"
#include "game/flow/s2_session.hpp"
#include "game/flow/save_state_text.hpp"
#include "host/gui/gui.hpp"
#include "host/input/input.hpp"
#include "host/resources/resources.hpp"
#include "host/runtime/scene_loader.hpp"
#include "host/screen/screen.hpp"

#include <algorithm>

namespace game {

// Runs the front end as an immediate-mode GUI: OnGui refreshes the styles, paints the page colour,
// draws the page that _page names and lays the settings over it when _settings is set. The buttons
// on the home page change those two fields or hand a level to EnterLevel, which stores the id and
// asks for the editor scene. Start can open the level page directly when the session holds a
// request for it, and Escape walks back one layer at a time through Back. Progress and session
// objects are built anew from the host's stores at each call, not kept in fields.
S2Progress S2FrontEndController::Progress() const {
    return S2Progress(Host().prefs);
}

S2Session S2FrontEndController::Session() const {
    return S2Session(Host().session);
}

void S2FrontEndController::Start() {
    Host().screen->SetTargetFrameRate(60);
    Host().screen->SetKeepAwake(true);
    // An optional picture: every page draws without it.
    _workshopBackdrop = Host().resources->LoadTexture(BackdropPictureName);
    // Back from the editor's "← 选关" or "返回选关": the level list, on the level it asks for.
    if (const std::int32_t id = Session().TakeLevelPageRequest(); id > 0) {
        // An id above 4 still opens the level page but selects level 4, so a request for 7 gives
        // 4; an id of 0 or less never gets here and leaves the home page showing.
        _page = Page::Levels;
        _selectedLevel = std::clamp(id, 1, 4);
    }
}

// The height of the whole screen goes in beside the safe area's width and height, so a notch can
// affect the scale as well as the layout.
GuiScale S2FrontEndController::Scale() const {
    const host::Screen& screen = *Host().screen;
    const host::Rect safe = screen.SafeArea();
    return GuiScale::ForScreen(static_cast<float>(screen.Height()), safe.width, safe.height);
}

void S2FrontEndController::Update() {
    if (Host().input->KeyWentDown(host::Key::Escape))
        Back();
}

// The settings are tested before the page because they lie over it: with the settings open on the
// level page, the first press closes them and the second goes home.
bool S2FrontEndController::Back() {
    if (_settings) {
        _settings = false;
        return true;
    }
    if (_page == Page::Levels) {
        _page = Page::Home;
        return true;
    }
    return false;
}

void S2FrontEndController::EnsureStyles() {
    _styles.EnsureStyles(Scale(), Host().gui->Skin());
}

void S2FrontEndController::OnGui() {
    // Must come first, since every draw call below reads _styles.
    EnsureStyles();
    const host::Screen& screen = *Host().screen;
    const float s = Scale().Value();
    const host::Rect safe = screen.SafeArea();
    // Turns the safe area's y, counted from the bottom, into a distance from the top as the GUI
    // needs it: a height of 1080 with a safe area at y 30 and 1000 high gives a top of 50.
    const float top = static_cast<float>(screen.Height()) - (safe.y + safe.height);

    // The page's colour, picture and veils reach under the notches; only the controls keep to the safe area.
    Host().gui->Box(FullScreen(), _styles.background);
    // The choice is made before the page handles its buttons, so a press that changes _page shows
    // the other page from the next pass on.
    if (_page == Page::Levels)
        DrawLevels(safe, top, s);
    else
        DrawHome(safe, top, s);
    // Read after the page has been drawn, so the overlay lies on top and opens in the same pass as
    // the press on the home page's settings button.
    if (_settings)
        DrawSettings(safe, top, s);
}

// The first loop climbs to find the next unearned level, the second descends to find the hardest
// one to replay. With levels 1–3 unlocked and stars on 1 and 2 only, the first returns 3; with
// stars on all three, the second returns 3. Level 1 is available in the table, so the last line is
// reached only when the highest unlocked id is below 1.
const S2LevelDefinition& S2FrontEndController::RecommendedLevel(S2Progress progress) {
    const std::int32_t unlocked = progress.HighestUnlocked();
    for (std::int32_t id = 1; id <= S2LevelCatalog::Count(); ++id) {
        const S2LevelDefinition& level = S2LevelCatalog::Get(id);
        if (level.available && unlocked >= id && progress.Stars(id) <= 0)
            return level;
    }
    for (std::int32_t id = S2LevelCatalog::Count(); id >= 1; --id) {
        const S2LevelDefinition& level = S2LevelCatalog::Get(id);
        if (level.available && unlocked >= id)
            return level;
    }
    return S2LevelCatalog::Get(1);
}

// A level counts once however many stars it has: 3, 1, 0 and 0 stars give 2. The bound of 4 must
// agree with the "/4" printed on the home page.
std::int32_t S2FrontEndController::CompletedLevelCount(S2Progress progress) {
    std::int32_t count = 0;
    for (std::int32_t id = 1; id <= 4; ++id)
        count += progress.Stars(id) >= 1 ? 1 : 0;
    return count;
}

std::int32_t S2FrontEndController::TotalStars(S2Progress progress) {
    std::int32_t total = 0;
    for (std::int32_t id = 1; id <= 10; ++id)
        total += progress.Stars(id);
    return total;
}

std::string S2FrontEndController::StarRow(std::int32_t stars) {
    // The clamp keeps the row at three stars for any input: 5 gives three black ones, −1 three
    // white ones.
    const std::int32_t k = std::clamp(stars, 0, 3);
    std::string row;
    for (std::int32_t i = 0; i < 3; ++i)
        row += i < k ? "★" : "☆";
    return row;
}

// The id is stored before the load is requested, so the editor scene finds it when it starts. It
// is passed on as given, without a range or lock check, so the caller picks a level that can be
// played.
void S2FrontEndController::EnterLevel(std::int32_t id) {
    Session().SetSelectedLevelId(id);
    Host().loader->Load(EditorSceneName);
}

host::Rect S2FrontEndController::FullScreen() const {
    const host::Screen& screen = *Host().screen;
    return {0.0f, 0.0f, static_cast<float>(screen.Width()), static_cast<float>(screen.Height())};
}

void S2FrontEndController::DrawBackdrop(const host::Rect& area) {
    // Without a picture nothing is drawn here, and the page colour that OnGui painted earlier
    // stays visible.
    if (_workshopBackdrop)
        Host().gui->DrawTexture(area, _workshopBackdrop.get(), host::ScaleMode::ScaleAndCrop);
}

S2FrontEndController::PageArea S2FrontEndController::BeginPage(const host::Rect& safe, float top) {
    const PageArea page{*Host().gui, safe.x, top, safe.width, safe.height};
    // The picture reaches the screen's edges, under any notch; the page's controls keep to the safe area.
    DrawBackdrop(FullScreen());
    return page;
}

void S2FrontEndController::DrawHome(const host::Rect& safe, float top, float s) {
    // The names bind by position to PageArea's fields, so reordering that struct would silently
    // swap coordinates. The gui name refers to the host's own GUI, not to a copy.
    const auto [gui, l, t, w, h] = BeginPage(safe, top);
    const FrontEndStyles& st = _styles;
    // The veils and the bar reach the screen's edges, under any notch.
    const host::Rect screen = FullScreen();
    // The veil ends at 72 % of the safe width or 940 scaled pixels, whichever is less: at scale 1,
    // a width of 1600 gives 940 and one of 1200 gives 864.
    gui.DrawTexture({0.0f, 0.0f, l + std::min(0.72f * w, 940 * s), screen.height},
                    _styles.leftVignette.get());
    gui.DrawTexture({0.0f, t + 0.58f * h, screen.width, screen.height - (t + 0.58f * h)},
                    _styles.bottomVignette.get());
    gui.Box({0.0f, 0.0f, screen.width, t + 72 * s}, st.topBar);
    gui.Label({l + 40 * s, t + 18 * s, 390 * s, 34 * s}, "VANTOREL  //  TEST LAB", st.eyebrow);
    // Starting 390 from the right edge with a width of 350 leaves a margin of 40, the same as the
    // left label has.
    gui.Label({l + w - 390 * s, t + 18 * s, 350 * s, 34 * s},
              Format("工程档案  {0:0000}   ·   ", {Progress().EngineeringPoints()}) +
                  std::string(SaveStateText::Short(Progress().SaveStatus())),
              st.stat);

    gui.Label({l + 54 * s, t + 132 * s, 650 * s, 34 * s}, "BUILD  ·  TEST  ·  IMPROVE", st.eyebrow);
    gui.Label({l + 54 * s, t + 164 * s, 620 * s, 128 * s}, "Vantorel", st.hero);
    gui.Label({l + 54 * s, t + 283 * s, 650 * s, 48 * s}, "把结构画出来，让物理给出答案。", st.heroSub);
    gui.Label({l + 54 * s, t + 345 * s, 520 * s, 54 * s},
              "跨过坑洞、征服坡道，再把失败的蓝图改得更聪明。\n每一次发车，都会留下可继续修改的设计。",
              st.body);

    const S2LevelDefinition& recommended = RecommendedLevel(Progress());
    const std::string mainText =
        Progress().Stars(1) <= 0 ? std::string("开始第一次装配   ▶")
                                 : Format("继续测试  {0:00}  {1}   ▶", {recommended.id, recommended.title});
    if (gui.Button({l + 54 * s, t + 432 * s, 380 * s, 74 * s}, mainText, st.primary))
        EnterLevel(recommended.id);
    if (gui.Button({l + 54 * s, t + 520 * s, 232 * s, 58 * s}, "选择测试", st.secondary))
        _page = Page::Levels;
    if (gui.Button({l + 300 * s, t + 520 * s, 132 * s, 58 * s}, "设置", st.quietButton))
        _settings = true;

    // The current test sits 38 from the right edge and 34 above the bottom of the safe area.
    const float px = l + w - 448 * s;
    // The 160 is the panel's height of 126 plus the gap of 34, just as the 448 above is its width
    // of 410 plus 38; resizing the panel means changing both offsets.
    const float py = t + h - 160 * s;
    gui.Box({px, py, 410 * s, 126 * s}, st.glassPanel);
    gui.Label({px + 24 * s, py + 16 * s, 362 * s, 22 * s}, "CURRENT TEST", st.eyebrow);
    gui.Label({px + 24 * s, py + 40 * s, 362 * s, 34 * s},
              Format("{0:00}  {1}", {recommended.id, recommended.title}), st.detailTitle);
    gui.Label({px + 24 * s, py + 82 * s, 362 * s, 22 * s},
              Format("完成 {0}/4    获得 {1} ★    下一目标  {2:F0} 秒",
                     {CompletedLevelCount(Progress()), TotalStars(Progress()), recommended.targetTime}),
              st.tiny);
}

} // namespace game
