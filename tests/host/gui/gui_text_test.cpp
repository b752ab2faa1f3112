// Text: every character the game writes has a real glyph, rendered strings are cached and reused,
// the cache stays bounded, and hostile bytes render without harm.
#include "host/gui/font_files.hpp"
#include "host/gui/font_set.hpp"
#include "host/gui/gui_fixture.hpp"
#include "host/gui/text_cache.hpp"
#include "host/gui/text_renderer.hpp"
#include "host/text/utf8.hpp"

#include <algorithm>
#include <cstdlib>
#include <fontconfig/fontconfig.h>
#include <fstream>
#include <gtest/gtest.h>

namespace host {
namespace {

using testing::GuiRig;
using testing::RecordingDevice;

TEST(GuiFontsTest, TheGamesFontsAreInstalled) {
    // CheckFonts hands back an error text only when something is wrong, so an empty result is
    // success. The message after it is built only when the expectation fails, which is the one
    // case where there is a text to dereference.
    const auto error = Gui::CheckFonts();
    EXPECT_FALSE(error) << *error;
}

// The faces the game opens straight from the package's place are the ones the font configuration names.
TEST(GuiFontsTest, ThePackagesPlaceHoldsTheFacesTheFontConfigurationFinds) {
    for (const bool bold : {false, true}) {
        const auto known = KnownGameFace(bold);
        // A missing package file ends the whole test as skipped, not just this weight, because
        // there is nothing to compare with the search result.
        if (!known)
            GTEST_SKIP() << "the package's files are not where Debian puts them";
        const auto found = FindGameFace(FontSet::Family, bold);
        ASSERT_TRUE(found) << bold;
        // One font file can hold several faces, so the file path alone does not settle which face
        // was opened. The index must agree too.
        EXPECT_EQ(known->file, found->file) << bold;
        EXPECT_EQ(known->index, found->index) << bold;
    }
}

// Runs in a child process: fontconfig is pointed at a configuration without any fonts.
TEST(GuiFontsTest, MissingFontsGiveAMessageNamingThePackage) {
    const std::string config = ::testing::TempDir() + "no_fonts.conf";
    std::ofstream(config) << "<?xml version=\"1.0\"?><fontconfig></fontconfig>\n";
    // The environment change and the reload happen only in the child, so the fonts of the other
    // tests stay as they were. FcInitReinitialize makes fontconfig drop any configuration already
    // loaded and read the new one. The child exits with 3 only if the error names the package, and
    // it prints the error because the pattern is matched against stderr.
    EXPECT_EXIT(
        {
            setenv("FONTCONFIG_FILE", config.c_str(), 1);
            FcInitReinitialize();
            const auto error = Gui::CheckFonts();
            std::fprintf(stderr, "%s\n", error ? error->c_str() : "no error");
            std::exit(error && error->find("fonts-noto-cjk") != std::string::npos ? 3 : 4);
        },
        ::testing::ExitedWithCode(3), "fonts-noto-cjk");
}

TEST(GuiTextWrapTest, ALastLineNeverHoldsOnlyOneOrTwoCharactersAndAMark) {
    std::string error;
    auto fonts = FontSet::Open(error);
    ASSERT_TRUE(fonts) << error;
    TextRenderer renderer(*fonts);
    const std::string text =
        "上一关专门练习轮距、离地高度和重心。你可以先带着上一关的车测试，再针对障碍调整。";
    // Width 0 sets no wrap limit, so this gives the length of the text on one line. The loop
    // starts just above a third of it and stops below the full width, so every width tried forces
    // at least one break.
    const RenderedText one = renderer.Render(text, 14, false, 0);
    // For every width that wraps the text into two or three lines, the last line keeps three characters.
    for (int width = one.width / 3 + 1; width < one.width; width += 3) {
        const RenderedText wrapped = renderer.Render(text, 14, false, width);
        ASSERT_GE(wrapped.lineTexts.size(), 2u);
        // Lengths are compared in characters, not bytes: each Chinese character here takes three
        // bytes in UTF-8, so the raw string size would let a single character pass.
        const std::u32string last = DecodeUtf8(wrapped.lineTexts.back());
        // Four means three characters plus the closing 。 that the text ends with.
        EXPECT_GE(last.size(), 4u) << "width " << width << ": \"" << wrapped.lineTexts.back() << "\"";
        EXPECT_LE(wrapped.width, width) << "width " << width;
        std::string joined;
        for (const std::string& line : wrapped.lineTexts)
            joined += line;
        // The lines put back together must give the input exactly, so wrapping may neither drop
        // nor repeat a character.
        EXPECT_EQ(joined, text) << "width " << width;
    }
}

TEST(GuiFontsTest, EverySymbolAndPunctuationMarkHasARealGlyph) {
    std::string error;
    auto fonts = FontSet::Open(error);
    ASSERT_TRUE(fonts) << error;
    const std::u32string symbols = U"★☆●○✓▶←→×·°–，：；“”）（。、！？《》≤!%/|#+-.0123456789"
                                   U"工程分测试通过选关发车轮胎重心预算智能校正";
    for (bool bold : {false, true}) {
        for (char32_t ch : symbols) {
            // FaceFor only picks a face; Provides then confirms that the pick really has the
            // glyph, so a placeholder box cannot pass.
            const int face = fonts->FaceFor(ch, bold);
            EXPECT_TRUE(fonts->Provides(face, ch))
                << "U+" << std::hex << static_cast<unsigned>(ch) << (bold ? " bold" : " regular");
            // Only these two characters are tied to the primary face. The others may come from a
            // fallback face, as long as it has the glyph.
            if (ch != U'★' && ch != U'测')
                continue;
            EXPECT_EQ(face, fonts->PrimaryFace(bold)) << "the game's own face draws it";
        }
    }
    EXPECT_NE(fonts->FaceFile(fonts->PrimaryFace(true)), fonts->FaceFile(fonts->PrimaryFace(false)))
        << "bold comes from the bold face's own file";
    // A character the Chinese face lacks comes from another installed face.
    const char32_t heavyCheck = U'✔';
    // Whether the primary face has this mark depends on the installed fonts, so the fallback is
    // checked only when the primary face lacks it.
    if (!fonts->Provides(fonts->PrimaryFace(false), heavyCheck)) {
        const int face = fonts->FaceFor(heavyCheck, false);
        EXPECT_NE(face, fonts->PrimaryFace(false));
        EXPECT_TRUE(fonts->Provides(face, heavyCheck)) << fonts->FaceFile(face);
    }
}

// Each face is opened once and its size set for every use: text drawn at sizes in any order, with a
// fallback face among them, is the text a face opened at that very size draws.
TEST(GuiFontsTest, AFaceSetToASizeDrawsWhatAFaceOpenedAtThatSizeDraws) {
    std::string error;
    auto shared = FontSet::Open(error);
    ASSERT_TRUE(shared) << error;
    TextRenderer sharedText(*shared);
    const std::string text = "工程分 +60 ✔ 已到达终点";
    // The order goes up, down and back to sizes used before, so a size left over from an earlier
    // render would show in the pixels.
    for (int size : {14, 72, 14, 30, 22, 30}) {
        for (bool bold : {false, true}) {
            // A new set for each size and weight has no earlier size to carry over, which makes it
            // the reference for the shared set.
            auto fresh = FontSet::Open(error);
            ASSERT_TRUE(fresh) << error;
            TextRenderer freshText(*fresh);
            const RenderedText a = sharedText.Render(text, size, bold, 0);
            const RenderedText b = freshText.Render(text, size, bold, 0);
            ASSERT_TRUE(a.texture && b.texture) << size;
            EXPECT_EQ(a.width, b.width) << size;
            EXPECT_EQ(a.height, b.height) << size;
            EXPECT_TRUE(std::equal(a.texture->Pixels().begin(), a.texture->Pixels().end(),
                                   b.texture->Pixels().begin(), b.texture->Pixels().end()))
                << "size " << size << (bold ? " bold" : " regular");
        }
    }
}

TEST(GuiFontsTest, TheCacheReusesRenderedStringsAndForgetsTheLeastRecentlyUsed) {
    std::string error;
    auto fonts = FontSet::Open(error);
    ASSERT_TRUE(fonts) << error;
    TextCache cache(*fonts, 3);
    // The raw texture pointer serves as identity: the same address on a later call means the
    // string was not rendered again.
    auto get = [&](const char* text) { return cache.Get(text, 14, false, 0).texture.get(); };
    const Texture2D* a = get("甲");
    get("乙");
    get("丙");
    EXPECT_EQ(cache.RenderCount(), 3u);
    // This hit also makes 甲 the most recently used entry. The order from oldest is now 乙, 丙, 甲,
    // which is why 丁 pushes out 乙 and not 甲.
    EXPECT_EQ(get("甲"), a) << "a hit returns the same texture";
    get("丁"); // evicts 乙, the least recently used
    EXPECT_EQ(cache.Size(), 3u);
    EXPECT_EQ(cache.RenderCount(), 4u);
    get("甲");
    get("丙");
    // 甲 and 丙 are still held, so the count stays at 4. The evicted 乙 then has to be rendered
    // again, which makes 5.
    EXPECT_EQ(cache.RenderCount(), 4u);
    get("乙");
    EXPECT_EQ(cache.RenderCount(), 5u);
    // Size, weight, wrap width and colour are part of the key.
    cache.Get("甲", 15, false, 0);
    cache.Get("甲", 14, true, 0);
    cache.Get("甲", 14, false, 100);
    const RenderedText& red = cache.Get("甲", 14, false, 0, {1, 0, 0, 1});
    ASSERT_TRUE(red.texture);
    // The four calls above are all misses, taking the count from 5 to 9.
    EXPECT_EQ(cache.RenderCount(), 9u);
    bool inked = false;
    for (int y = 0; y < red.texture->Height(); ++y)
        for (int x = 0; x < red.texture->Width(); ++x)
            if (const Color c = red.texture->GetPixel(x, y); c.a > 0.5f) {
                // Without this flag the loops would also pass on a picture with no solid pixel at
                // all.
                inked = true;
                // Red and green are compared exactly because soft glyph edges are carried by
                // alpha, not by darker colour channels.
                EXPECT_EQ(c.r, 1.0f);
                EXPECT_EQ(c.g, 0.0f);
            }
    EXPECT_TRUE(inked) << "the text carries its colour";
}

TEST(GuiFontsTest, ASteadyScreenRendersNoTextAndBoldIsTheBoldFace) {
    RecordingDevice device{{640, 360}};
    GuiRig rig(device);
    int points = 120;
    GuiStyle bold = rig.gui.Skin().label;
    bold.fontStyle = FontStyle::Bold;
    bold.fontSize = 24;
    GuiStyle regular = bold;
    regular.fontStyle = FontStyle::Normal;
    rig.probe->onGui = [&](Gui& gui) {
        gui.Label({10, 10, 600, 40}, "工程档案  " + std::to_string(points), regular);
        gui.Label({10, 60, 600, 40}, "测试通过", bold);
        gui.Button({10, 110, 200, 50}, "继续测试", gui.Skin().button);
    };
    // The pointer rests at y = 200, below the button that ends at 110 + 50 = 160, so the events
    // move the mouse without hovering over it.
    const InputEvent wiggle[] = {InputEvent::Mouse(InputEvent::Kind::MouseMove, {50, 200})};
    rig.driver->RunFrame(wiggle);
    const std::size_t first = rig.gui.TextRenderCount();
    // Two labels and one button make three strings, each rendered once.
    EXPECT_EQ(first, 3u);
    for (int i = 0; i < 5; ++i)
        rig.driver->RunFrame(wiggle);
    EXPECT_EQ(rig.gui.TextRenderCount(), first);
    // The callback captures points by reference, so the next frame shows 150. Only the first
    // label's string changes, which costs exactly one more render.
    points = 150;
    rig.driver->RunFrame();
    EXPECT_EQ(rig.gui.TextRenderCount(), first + 1);

    // Same text, regular and bold: the bold face draws a different (heavier) picture.
    const Vec2 r = rig.gui.CalcSize("测试通过", regular);
    const Vec2 b = rig.gui.CalcSize("测试通过", bold);
    // Both weights must take the same line height, and their widths may differ by at most a tenth.
    EXPECT_EQ(r.y, b.y);
    EXPECT_NEAR(b.x, r.x, 0.1f * r.x) << "no synthetic widening";
}

TEST(GuiFontsTest, HostileTextRendersWithoutHarm) {
    std::string error;
    auto fonts = FontSet::Open(error);
    ASSERT_TRUE(fonts) << error;
    TextRenderer renderer(*fonts);
    // The bytes mix values that never occur in UTF-8, an overlong form, control characters and a
    // sequence cut short at the end. The readable abc among them is enough for a texture.
    EXPECT_TRUE(renderer.Render("\xff\xfe\xc0\x80 abc \x01\x02\t\xe4\xb8", 14, false, 0).texture);
    EXPECT_FALSE(renderer.Render("   ", 14, false, 0).texture) << "nothing to draw, no texture";
    EXPECT_FALSE(renderer.Render("", 14, false, 0).texture);
    // The word has no place to break, so it must be split between letters. More than 100 lines for
    // 4000 letters means fewer than 40 on a line.
    const RenderedText tall = renderer.Render(std::string(4000, 'W'), 14, false, 50);
    EXPECT_GT(tall.lines, 100) << "an unbreakable word breaks anywhere";
    EXPECT_LE(tall.width, 50);
    const RenderedText lines = renderer.Render("一\n\n二", 14, false, 0);
    // The empty line between the two newlines counts as a line of its own.
    EXPECT_EQ(lines.lines, 3);
}

} // namespace
} // namespace host
