// The editor's GUI on the screens it is played on: desktop, full HD, a wide phone and an old 4:3 screen,
// with and without a notch. In every state each element stays inside the safe area, no two buttons
// overlap, every text fits its rectangle, and where a decoration or a later button lies over a button the
// topmost-press rule decides.
#include "editor_gui_loop.hpp"

#include <gtest/gtest.h>
#include <optional>
#include <span>
#include <string>
#include <utility>

namespace game {
namespace {

using Kind = host::GuiElementKind;

const host::GuiStyle* StyleNamed(const EditorStyles& s, std::string_view name) {
    static const std::pair<const char*, host::GuiStyle EditorStyles::*> table[] = {
        {"topPanel", &EditorStyles::topPanel},
        {"dockStyle", &EditorStyles::dockStyle},
        {"onboardingStyle", &EditorStyles::onboardingStyle},
        {"railStyle", &EditorStyles::railStyle},
        {"titleStyle", &EditorStyles::titleStyle},
        {"metaStyle", &EditorStyles::metaStyle},
        {"messageStyle", &EditorStyles::messageStyle},
        {"onboardingTitleStyle", &EditorStyles::onboardingTitleStyle},
        {"bodyStyle", &EditorStyles::bodyStyle},
        {"partTitleStyle", &EditorStyles::partTitleStyle},
        {"partDataStyle", &EditorStyles::partDataStyle},
        {"dangerStyle", &EditorStyles::dangerStyle},
        {"dangerMetaStyle", &EditorStyles::dangerMetaStyle},
        {"statusStyle", &EditorStyles::statusStyle},
        {"materialStyle", &EditorStyles::materialStyle},
        {"adviceStyle", &EditorStyles::adviceStyle},
        {"stepStyle", &EditorStyles::stepStyle},
        {"stepDoneStyle", &EditorStyles::stepDoneStyle},
        {"toolStyle", &EditorStyles::toolStyle},
        {"toolSelectedStyle", &EditorStyles::toolSelectedStyle},
        {"utilityStyle", &EditorStyles::utilityStyle},
        {"launchStyle", &EditorStyles::launchStyle},
        {"disabledLaunchStyle", &EditorStyles::disabledLaunchStyle},
        {"partCardStyle", &EditorStyles::partCardStyle},
        {"partCardSelectedStyle", &EditorStyles::partCardSelectedStyle},
        {"floatingStyle", &EditorStyles::floatingStyle},
        {"rewardStyle", &EditorStyles::rewardStyle},
        {"quietDrawerStyle", &EditorStyles::quietDrawerStyle},
        {"dangerBadgeStyle", &EditorStyles::dangerBadgeStyle},
        {"dangerTagStyle", &EditorStyles::dangerTagStyle},
    };
    for (const auto& [styleName, member] : table)
        if (name == styleName)
            return &(s.*member);
    return nullptr;
}

struct Screen {
    const char* name;
    host::SizeInt size;
    test::SafeInsets insets;
};

const Screen Screens[] = {
    {"1280x720", {1280, 720}, {}},
    {"1920x1080", {1920, 1080}, {}},
    {"2400x1080", {2400, 1080}, {}},
    {"1024x768", {1024, 768}, {}},
    {"2400x1080 notch", {2400, 1080}, {110, 0, 110, 36}},
    {"1920x1080 notch", {1920, 1080}, {120, 0, 120, 40}},
};

/// The safe area in GUI pixels (origin top left).
host::Rect SafeGuiRect(const Screen& screen) {
    const auto& i = screen.insets;
    return {static_cast<float>(i.left), static_cast<float>(i.top),
            static_cast<float>(screen.size.width - i.left - i.right),
            static_cast<float>(screen.size.height - i.top - i.bottom)};
}

bool Inside(const host::Rect& r, const host::Rect& area) {
    constexpr float e = 0.5f;
    return r.x >= area.x - e && r.y >= area.y - e && r.XMax() <= area.XMax() + e &&
           r.YMax() <= area.YMax() + e;
}

float OverlapArea(const host::Rect& a, const host::Rect& b) {
    const float w = std::min(a.XMax(), b.XMax()) - std::max(a.x, b.x);
    const float h = std::min(a.YMax(), b.YMax()) - std::max(a.y, b.y);
    return w > 0.0f && h > 0.0f ? w * h : 0.0f;
}

/// The style a record names, as the editor built it; ".wrap" names a copy that wraps.
std::optional<host::GuiStyle> RecordStyle(const EditorStyles& styles, std::string_view name) {
    constexpr std::string_view Wrap = ".wrap";
    const bool wraps = name.ends_with(Wrap);
    const host::GuiStyle* style =
        StyleNamed(styles, wraps ? name.substr(0, name.size() - Wrap.size()) : name);
    if (style == nullptr)
        return std::nullopt;
    host::GuiStyle copy = *style;
    copy.wordWrap = copy.wordWrap || wraps;
    return copy;
}

/// Whether the text shows whole in its rectangle: its lines fit the width inside the side margins (or
/// wrap there), and their glyphs fit the height; the empty space a line keeps above and below its glyphs,
/// and a margin, may give way (the text is centred).
bool TextFits(host::Gui& gui, const host::GuiDrawRecord& r, host::GuiStyle style) {
    const float width = r.rect.width - static_cast<float>(style.padding.left + style.padding.right);
    style.padding = {};
    const float lineHeight = gui.CalcSize("国", style).y;
    const float glyphs = static_cast<float>(style.fontSize);
    if (style.wordWrap)
        return gui.CalcHeight(r.text, style, width) - (lineHeight - glyphs) <= r.rect.height + 0.5f;
    return gui.CalcSize(r.text, style).x <= width + 0.5f && glyphs <= r.rect.height + 0.5f;
}

/// Where the glyphs of a record's text lie: the text's own width placed by its alignment inside the side
/// margins, one glyph box high per line.
host::Rect InkOf(host::Gui& gui, const host::GuiDrawRecord& r, host::GuiStyle style) {
    const host::Rect content{r.rect.x + static_cast<float>(style.padding.left), r.rect.y,
                             r.rect.width - static_cast<float>(style.padding.left + style.padding.right),
                             r.rect.height};
    style.padding = {};
    const float glyphs = static_cast<float>(style.fontSize);
    const float lineHeight = gui.CalcSize("国", style).y;
    const float width =
        style.wordWrap ? content.width : std::min(gui.CalcSize(r.text, style).x, content.width);
    const float height =
        style.wordWrap ? gui.CalcHeight(r.text, style, content.width) - (lineHeight - glyphs) : glyphs;
    const int anchor = static_cast<int>(style.alignment);
    const int column = anchor % 3; // left, centre, right
    const int row = anchor / 3;    // upper, middle, lower
    const float x = content.x + (content.width - width) * 0.5f * static_cast<float>(column);
    const float y = row == 0 ? content.y + (lineHeight - glyphs) / 2.0f
                             : content.y + (content.height - height) * 0.5f * static_cast<float>(row);
    return {x, y, width, height};
}

/// A text is either in full view or wholly hidden under a panel drawn later (the open drawer over the
/// check panel), never cut by something drawn over part of its glyphs. The reward toast is the one
/// exception: it is news for two seconds and lies over whatever is there, but nothing lies over it.
void ExpectNotPartlyCovered(test::EditorGuiLoop& loop, std::span<const host::GuiDrawRecord> records,
                            std::size_t i) {
    const EditorStyles& styles = loop.Controller().Styles();
    const host::GuiDrawRecord& r = records[i];
    const std::optional<host::GuiStyle> style = RecordStyle(styles, r.styleName);
    if (!style)
        return;
    const host::Rect ink = InkOf(loop.Gui(), r, *style);
    for (std::size_t j = i + 1; j < records.size(); ++j) {
        const host::GuiDrawRecord& over = records[j];
        if (over.kind == Kind::Texture || over.styleName == "rewardStyle")
            continue;
        if (over.kind == Kind::Box && Inside(r.rect, over.rect))
            return; // hidden whole
        const std::optional<host::GuiStyle> overStyle = RecordStyle(styles, over.styleName);
        const bool paintsBackground = overStyle && overStyle->normal.background != nullptr;
        host::Rect painted = over.rect;
        if (!paintsBackground) {
            if (over.text.empty() || !overStyle)
                continue;
            painted = InkOf(loop.Gui(), over, *overStyle);
        }
        EXPECT_LT(OverlapArea(ink, painted), 0.5f)
            << "\"" << r.text << "\" partly under \"" << over.text << "\" (" << over.styleName << ")";
    }
}

/// Whether a box drawn between records i and j covers their overlap: the card it belongs to then takes
/// the press, and the two buttons never compete.
bool CoveredBetween(std::span<const host::GuiDrawRecord> records, std::size_t i, std::size_t j) {
    const host::Rect& a = records[i].rect;
    const host::Rect& b = records[j].rect;
    const host::Rect overlap{std::max(a.x, b.x), std::max(a.y, b.y),
                             std::min(a.XMax(), b.XMax()) - std::max(a.x, b.x),
                             std::min(a.YMax(), b.YMax()) - std::max(a.y, b.y)};
    for (std::size_t k = i + 1; k < j; ++k)
        if (records[k].kind == Kind::Box && Inside(overlap, records[k].rect))
            return true;
    return false;
}

/// Checks the last paint pass of the loop in its current state.
void CheckLayout(test::EditorGuiLoop& loop, const Screen& screen, const char* state) {
    SCOPED_TRACE(std::string(screen.name) + ", " + state);
    const host::Rect safe = SafeGuiRect(screen);
    const EditorStyles& styles = loop.Controller().Styles();
    const auto records = loop.Gui().LastPaintRecords();
    ASSERT_FALSE(records.empty());
    for (std::size_t i = 0; i < records.size(); ++i) {
        const host::GuiDrawRecord& r = records[i];
        EXPECT_TRUE(Inside(r.rect, safe)) << "outside the safe area: \"" << r.text << "\"";
        for (std::size_t j = i + 1; r.kind == Kind::Button && j < records.size(); ++j) {
            const bool overlap = records[j].kind == Kind::Button &&
                                 OverlapArea(r.rect, records[j].rect) >= 0.5f &&
                                 !CoveredBetween(records, i, j);
            EXPECT_FALSE(overlap) << "\"" << r.text << "\" under \"" << records[j].text << "\"";
        }
        if (r.text.empty() || r.kind == Kind::Texture)
            continue;
        const std::optional<host::GuiStyle> style = RecordStyle(styles, r.styleName);
        ASSERT_TRUE(style.has_value()) << r.styleName;
        EXPECT_TRUE(TextFits(loop.Gui(), r, *style)) << "cut off: \"" << r.text << "\" in " << r.styleName;
        ExpectNotPartlyCovered(loop, records, i);
    }
}

TEST(EditorGuiLayout, EveryStateFitsTheSafeAreaWithoutOverlapsOrCutText) {
    for (const Screen& screen : Screens) {
        {
            test::EditorGuiLoop loop(1, screen.size, screen.insets);
            CheckLayout(loop, screen, "assembly with onboarding");
            ASSERT_TRUE(loop.Press("示例车"));
            CheckLayout(loop, screen, "assembly with a car");
            ASSERT_TRUE(loop.Press("分享"));
            CheckLayout(loop, screen, "the car's share code on the message line");
            ASSERT_TRUE(loop.Press("全览关卡"));
            CheckLayout(loop, screen, "level overview");
            ASSERT_TRUE(loop.Press("装配视角"));
            ASSERT_TRUE(loop.Press("发车测试  ▶"));
            loop.Frames(30);
            CheckLayout(loop, screen, "run");
            loop.Controller().FinishSimulation(true, "已到达终点");
            loop.Frames(1);
            CheckLayout(loop, screen, "success");
            ASSERT_TRUE(loop.Press("重新开始"));
            loop.Controller().FinishSimulation(
                false, "台阶落点失败：车架离地高度或轮距不足，尝试提高车架或使用大轮");
            loop.Frames(1);
            CheckLayout(loop, screen, "failure");
        }
        host::PreferenceStore store = host::PreferenceStore::OpenInMemory();
        {
            test::EditorGuiLoop loop(3, screen.size, screen.insets, &store);
            ASSERT_TRUE(loop.Press("示例车"));
            ASSERT_TRUE(loop.Press("收起  →"));
            CheckLayout(loop, screen, "drawer collapsed with the concept and check cards");
        }
        {
            test::EditorGuiLoop loop(4, screen.size, screen.insets, &store);
            CheckLayout(loop, screen, "carry-over card");
        }
        {
            test::EditorGuiLoop loop(4, screen.size, screen.insets);
            ASSERT_TRUE(loop.Press("载入示例车"));
            ASSERT_TRUE(loop.Press("试验小改动"));
            CheckLayout(loop, screen, "drawer searching");
            for (int i = 0; i < 60 * 60 && loop.Controller().Advice().Searching(); ++i)
                loop.Frames(1);
            ASSERT_NE(loop.Controller().Advice().Suggestion(), nullptr);
            loop.Frames(1);
            CheckLayout(loop, screen, "drawer with tested advice");
        }
    }
}

TEST(EditorGuiLayout, SafeAreaInsetsMoveEveryElement) {
    // Insets left 110, top 20, right 90, bottom 36.
    test::EditorGuiLoop plain(1, {2400, 1080});
    test::EditorGuiLoop notched(1, {2400, 1080}, {110, 20, 90, 36});
    const struct {
        const char* text;
        float dx;
        float dy;
    } cases[] = {
        {"← 选关", 110.0f, 20.0f},             // top left
        {"车辆改造舱", -90.0f, 20.0f},         // the drawer, top right
        {"撤销", -90.0f, 20.0f},               // the drawer's utility row
        {"分享", -90.0f, 20.0f},               // and its share row
        {"关闭车辆改造舱  →", 110.0f, -36.0f}, // the dock, bottom left
        {"还不能发车\n先画一根车架", -90.0f, -36.0f},
        // The onboarding card centres in the canvas between the left inset and the drawer.
        {"先造一个能动起来的车", (110.0f + 110.0f + 2200.0f - 2400.0f) / 2.0f, 20.0f},
    };
    for (const auto& c : cases) {
        const host::GuiDrawRecord* a = plain.Find(c.text);
        const host::GuiDrawRecord* b = notched.Find(c.text);
        ASSERT_NE(a, nullptr) << c.text;
        ASSERT_NE(b, nullptr) << c.text;
        EXPECT_NEAR(b->rect.x - a->rect.x, c.dx, 0.01f) << c.text;
        EXPECT_NEAR(b->rect.y - a->rect.y, c.dy, 0.01f) << c.text;
    }
}

TEST(EditorGuiLayout, BuildStepsShowOnWideScreensClearOfTheViewButtons) {
    const struct {
        Screen screen;
        bool steps;
    } cases[] = {
        {{"1280x720", {1280, 720}, {}}, false},
        {{"1920x1080 notch", {1920, 1080}, {120, 0, 120, 40}}, false}, // 1680 / 1.2 = 1400 < 1550
        {{"1920x1080", {1920, 1080}, {}}, true},                       // centred they would cover them
        {{"2400x1080", {2400, 1080}, {}}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen.name);
        test::EditorGuiLoop loop(1, c.screen.size, c.screen.insets);
        const host::GuiDrawRecord* first = loop.Find("1  画车架");
        ASSERT_EQ(first != nullptr, c.steps);
        if (first == nullptr)
            continue;
        const float s = static_cast<float>(c.screen.size.height) / 900.0f;
        const float centred = static_cast<float>(c.screen.size.width) / 2.0f - 240.0f * s;
        EXPECT_NEAR(first->rect.x, std::max(centred, 660.0f * s), 0.01f);
        EXPECT_GE(first->rect.x, loop.Find("装配视角")->rect.XMax());
        EXPECT_TRUE(loop.Shows("3  发动机 0/"));
    }
}

TEST(EditorGuiLayout, OnAShortScreenTheDrawerStaysClearOfTheDock) {
    // At scale 1 the part rows keep their least height and the utility row ran into the dock's launch
    // button; a short screen now gets a smaller scale, so the two stay apart and each takes its own press.
    const struct {
        Screen screen;
        const char* later;
        const char* message;
    } cases[] = {
        {{"1280x560", {1280, 560}, {}}, "清空", "已清空：从车架开始"},
        {{"1280x600 notch", {1280, 600}, {60, 40, 0, 0}}, "重做", "已重做"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen.name);
        test::EditorGuiLoop loop(1, c.screen.size, c.screen.insets);
        S1BuildEditorController& editor = loop.Controller();
        ASSERT_TRUE(loop.Press("示例车"));
        const host::GuiDrawRecord* launch = loop.Find("发车测试  ▶");
        const host::GuiDrawRecord* later = loop.Find(c.later);
        ASSERT_NE(launch, nullptr);
        ASSERT_NE(later, nullptr);
        EXPECT_EQ(OverlapArea(launch->rect, later->rect), 0.0f);
        const host::Vec2 at{later->rect.x + later->rect.width / 2, later->rect.y + later->rect.height / 2};
        loop.MouseDown(at);
        loop.MouseUp(at);
        EXPECT_FALSE(editor.IsSimulating()) << "the launch beneath did not fire";
        EXPECT_EQ(editor.Session().Message(), c.message);
    }
}

} // namespace
} // namespace game
