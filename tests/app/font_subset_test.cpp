// The browser build's faces are cut down to the game's own characters (scripts/font_subset.py); a
// character missing there draws as a blank gap without any error. This reads every string literal of
// the game and the app itself, makes the subsets as the browser build does, and checks every character
// in both faces.
#include "host/text/utf8.hpp"

#include <SDL_ttf.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <string>

namespace {

const std::filesystem::path SourceDir = std::filesystem::path(VANTOREL_TEST_DATA) / ".." / "src";

/// The non-ASCII characters of every "..." literal in the file (escapes skipped; comments may hold
/// quotes of their own, which only adds characters to check).
void CollectLiterals(const std::string& text, std::set<char32_t>& out) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '"')
            continue;
        std::string literal;
        std::size_t j = i + 1;
        for (; j < text.size() && text[j] != '"' && text[j] != '\n'; ++j) {
            if (text[j] == '\\') {
                ++j;
                continue;
            }
            literal += text[j];
        }
        for (const char32_t c : host::DecodeUtf8(literal))
            if (c >= 0x80)
                out.insert(c);
        i = j;
    }
}

TEST(FontSubset, HoldsEveryCharacterTheGameShows) {
    std::set<char32_t> shown;
    for (const char* folder : {"game", "app"})
        for (const auto& entry : std::filesystem::recursive_directory_iterator(SourceDir / folder)) {
            const auto ext = entry.path().extension();
            if (ext != ".cpp" && ext != ".hpp")
                continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            CollectLiterals(text.str(), shown);
        }
    for (char32_t c = 0x20; c < 0x7F; ++c)
        shown.insert(c);
    ASSERT_GT(shown.size(), 300u) << "the game's texts were not found";

    const std::filesystem::path out =
        std::filesystem::temp_directory_path() /
        ("vantorel-font-subset-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    const std::string command = "/usr/bin/python3 " +
                                (SourceDir / ".." / "scripts" / "font_subset.py").string() + " --sources " +
                                SourceDir.string() + " --fonts /usr/share/fonts/opentype/noto --out " +
                                out.string() + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command << " (is python3-fonttools installed?)";
    ASSERT_EQ(TTF_Init(), 0);
    for (const char* face : {"game-regular.otf", "game-bold.otf"}) {
        TTF_Font* font = TTF_OpenFont((out / face).string().c_str(), 16);
        ASSERT_NE(font, nullptr) << face;
        std::string missing;
        for (const char32_t c : shown)
            if (TTF_GlyphIsProvided32(font, static_cast<Uint32>(c)) == 0) {
                host::AppendUtf8(missing, c);
                missing += " ";
            }
        EXPECT_TRUE(missing.empty()) << face << " lacks: " << missing;
        TTF_CloseFont(font);
    }
    TTF_Quit();
    std::filesystem::remove_all(out);
}

} // namespace
