// Every screen a new player meets, played through the binary at every screen size we hold (desktop
// windows, a tablet, phones in landscape with a notch, a phone upright), judged from the GUI dump and the
// screenshot: buttons inside the safe area and on screen, no two buttons overlapping, no text cut or
// broken badly, and every text readable against what is drawn behind it.
#include "fixtures/game_process.hpp"
#include "fixtures/text_contrast.hpp"
#include "game/domain/blueprint_json.hpp"
#include "host/prefs/preference_store.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

struct ScreenSize {
    const char* name;
    int width;
    int height;
    int insetLeft = 0;
    int insetRight = 0;
};

void PrintTo(const ScreenSize& size, std::ostream* out) {
    *out << size.name;
}

struct Box {
    float x = 0, y = 0, width = 0, height = 0;
    float XMax() const { return x + width; }
    float YMax() const { return y + height; }
};

Box BoxOf(const nlohmann::json& r) {
    return {r["x"].get<float>(), r["y"].get<float>(), r["width"].get<float>(), r["height"].get<float>()};
}

bool Inside(const Box& inner, const Box& outer, float slack) {
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack && inner.XMax() <= outer.XMax() + slack &&
           inner.YMax() <= outer.YMax() + slack;
}

bool Overlap(const Box& a, const Box& b) {
    // Touching edges and sub-pixel rounding are not an overlap.
    const float w = std::min(a.XMax(), b.XMax()) - std::max(a.x, b.x);
    const float h = std::min(a.YMax(), b.YMax()) - std::max(a.y, b.y);
    return w > 1.0f && h > 1.0f;
}

std::string Describe(const nlohmann::json& e) {
    const Box r = BoxOf(e["rect"]);
    std::ostringstream out;
    out << e["kind"].get<std::string>() << " \"" << e["text"].get<std::string>() << "\" (" << r.x << ", "
        << r.y << ", " << r.width << " x " << r.height << ")";
    return out.str();
}

// ---- text rules ----

std::u32string Decode(const std::string& s) {
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        const int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        char32_t ch = n == 1 ? c : c & (0xFF >> (n + 1));
        for (int k = 1; k < n && i + k < s.size(); ++k)
            ch = (ch << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out += ch;
        i += n;
    }
    return out;
}

bool IsPunctuationOrSpace(char32_t c) {
    static constexpr std::u32string_view Marks =
        U" \u3000，。、：；！？）】」』”’》〉…·,.:;!?)]}%°（【「『“‘《〈([{-–—/";
    return Marks.find(c) != std::u32string_view::npos;
}

bool IsLatinWordChar(char32_t c) {
    return (c >= U'0' && c <= U'9') || (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
}

/// Why the text of a dump element is cut or broken badly, or empty when it is set well.
std::string TextFault(const nlohmann::json& e, const Box& safe) {
    if (!e.contains("lines"))
        return {};
    const Box rect = BoxOf(e["rect"]);
    const Box content = BoxOf(e["contentRect"]);
    const Box text = BoxOf(e["textRect"]);
    // Sideways the text stays within its margins; up and down only the line's leading (about a quarter
    // of the font size above and below the glyphs) may reach past the rectangle.
    // A style that clips cuts the glyphs themselves there, so it gets less.
    const float leading = (e["clips"].get<bool>() ? 0.18f : 0.25f) * e["fontSize"].get<float>() + 1.0f;
    if (text.x < content.x - 1.0f || text.XMax() > content.XMax() + 1.0f || text.y < rect.y - leading ||
        text.YMax() > rect.YMax() + leading)
        return "its text does not fit its rectangle";
    if (!Inside(text, safe, 1.0f))
        return "its text reaches outside the safe area";
    const std::string whole = e["text"].get<std::string>();
    const auto& lines = e["lines"];
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        const std::u32string a = Decode(lines[i].get<std::string>());
        const std::u32string b = Decode(lines[i + 1].get<std::string>());
        if (a.empty() || b.empty())
            continue;
        const bool explicitBreak =
            Decode(whole).find(std::u32string{a.back(), U'\n', b.front()}) != std::u32string::npos;
        if (!explicitBreak && IsLatinWordChar(a.back()) && IsLatinWordChar(b.front()))
            return "a line break falls inside a word";
    }
    if (lines.size() >= 2)
        for (const auto& line : lines) {
            const std::u32string l = Decode(line.get<std::string>());
            // A paragraph of its own (an explicit line) may be short; a wrapped remnant may not.
            if (Decode(whole).find(U"\n" + l) != std::u32string::npos ||
                Decode(whole).find(l + U"\n") != std::u32string::npos)
                continue;
            const auto letters =
                std::count_if(l.begin(), l.end(), [](char32_t c) { return !IsPunctuationOrSpace(c); });
            if (letters <= 2)
                return "a wrapped line holds only \"" + line.get<std::string>() + "\"";
        }
    return {};
}

// ---- contrast ----

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    static Picture Load(const std::filesystem::path& png) {
        Picture p;
        SDL_Surface* loaded = IMG_Load(png.string().c_str());
        if (loaded == nullptr)
            return p;
        SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        if (image == nullptr)
            return p;
        p.width = image->w;
        p.height = image->h;
        p.rgba.resize(static_cast<std::size_t>(p.width) * p.height * 4);
        for (int y = 0; y < p.height; ++y)
            std::memcpy(&p.rgba[static_cast<std::size_t>(y) * p.width * 4],
                        static_cast<const std::uint8_t*>(image->pixels) +
                            static_cast<std::ptrdiff_t>(y) * image->pitch,
                        static_cast<std::size_t>(p.width) * 4);
        SDL_FreeSurface(image);
        return p;
    }
    const std::uint8_t* At(int x, int y) const {
        return &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
    }
};

/// The contrast of the element's text against the pixels just around its text block.
std::optional<double> TextContrast(const nlohmann::json& e, const Picture& picture) {
    if (!e.contains("lines") || picture.width == 0)
        return std::nullopt;
    const std::string colour = e["textColor"].get<std::string>();
    auto channel = [&](int i) { return std::stoi(colour.substr(1 + 2 * i, 2), nullptr, 16) / 255.0; };
    const Box t = BoxOf(e["textRect"]);
    return fixtures::TextContrast({picture.width, picture.height, picture.rgba.data()}, t.x, t.y, t.width,
                                  t.height, {channel(0), channel(1), channel(2), channel(3)});
}

// ---- the screens ----

struct Screen {
    std::string name;
    std::string scene; // the binary's scene arguments
    std::string script;
    bool carryOver = false; // level 2 opens with level 1's design to carry over
};

/// Screens appear in the order the scripts reach them; each `dump` is named after the screen.
/// Held upright, the editor asks for the phone to be turned and shows only that.
std::vector<Screen> Screens(bool upright) {
    auto shot = [](const std::string& name) {
        return "wait 2\nscreenshot " + name + ".png\ndump " + name + ".json\n";
    };
    if (upright)
        return {
            {"front-end", "",
             shot("home") + "press 选择测试\n" + shot("levels") + "press 低坡热身\n" + shot("details") +
                 "press ← 首页\npress 设置\n" + shot("settings")},
            {"editor-level-1", "--scene S1_BuildEditor --level 1",
             "expect 请把手机横过来\n" + shot("turn-the-phone")},
            {"prototype", "--scene S0_Prototype", "wait 60\n" + shot("prototype")},
        };
    return {
        {"front-end", "",
         shot("home") + "press 选择测试\n" + shot("levels") + "press 低坡热身\n" + shot("details") +
             "press ← 首页\npress 设置\n" + shot("settings")},
        {"editor-level-1", "--scene S1_BuildEditor --level 1",
         shot("drawer-open") + "press 示例车\n" + shot("drawer-with-car") + "press 收起  →\n" +
             shot("editing") + "press 发车测试  ▶\nwait 90\n" + shot("running") +
             "wait 600\nexpect 测试通过\n" + shot("result-success")},
        {"editor-level-2", "--scene S1_BuildEditor --level 2", shot("carry-over"), true},
        {"editor-level-3", "--scene S1_BuildEditor --level 3",
         "press 示例车\npress 发车测试  ▶\nwait 400\nexpect 测试失败\n" + shot("result-failure")},
        {"prototype", "--scene S0_Prototype", "wait 60\n" + shot("prototype")},
    };
}

/// The screens the scripts dump, by the names of their dumps.
std::vector<std::string> ShotNames(const std::vector<Screen>& screens) {
    std::vector<std::string> names;
    for (const Screen& screen : screens) {
        std::istringstream lines(screen.script);
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("dump ", 0) == 0)
                names.push_back(line.substr(5, line.size() - 5 - 5));
    }
    return names;
}

class ScreenRules : public ::testing::TestWithParam<ScreenSize> {
protected:
    void SetUp() override {
        dir = std::filesystem::path(::testing::TempDir()) /
              ("vantorel-screens-" + std::to_string(getpid()) + "-" + GetParam().name);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        // VANTOREL_KEEP_SCREENS keeps them for a person to look at.
        if (!HasFailure() && std::getenv("VANTOREL_KEEP_SCREENS") == nullptr)
            std::filesystem::remove_all(dir);
        else
            std::cout << "screenshots and dumps kept in " << dir << "\n";
    }

    void SeedCarryOver(const std::filesystem::path& data) {
        std::filesystem::create_directories(data);
        host::PreferenceStore store = host::PreferenceStore::Open(data / host::PreferenceStore::FileName);
        game::EditableBlueprint car;
        car.id = "level-1-player";
        game::EditableNode a{1, {-1.2f, 1.35f}};
        game::EditableNode b{2, {1.2f, 1.35f}};
        car.nodes = {a, b};
        car.beams = {{3, 1, 2}};
        car.nextId = 4;
        store.SetInt("S2.HighestUnlocked", 2);
        store.SetString("S2.Level.1.Blueprint", game::BlueprintJson::Write(car));
        store.Save();
    }

    /// Plays every screen's script; false with the output when one does not run to its end.
    void PlayAll() {
        const ScreenSize& size = GetParam();
        const std::string window = std::to_string(size.width) + "x" + std::to_string(size.height);
        const std::string safe =
            "--safe-area " + std::to_string(size.insetLeft) + ",0," + std::to_string(size.insetRight) + ",0";
        for (const Screen& screen : Screens(Upright())) {
            const auto data = dir / ("data-" + screen.name);
            if (screen.carryOver)
                SeedCarryOver(data);
            const auto file = dir / (screen.name + ".txt");
            std::ofstream(file) << screen.script;
            const auto out = dir / (screen.name + ".out");
            // The script writes its files relative to the working folder: run it in the test's folder.
            const int status = fixtures::RunGame("--headless --window " + window + " " + safe + " " +
                                                     screen.scene + " --data-dir \"" + data.string() +
                                                     "\" --script \"" + file.string() + "\"",
                                                 fixtures::OutputTo(out));
            ASSERT_EQ(status, 0) << screen.name << ":\n" << fixtures::ReadText(out);
        }
    }

    bool Upright() const { return GetParam().height > GetParam().width; }

    Box SafeArea() const {
        const ScreenSize& s = GetParam();
        return {static_cast<float>(s.insetLeft), 0.0f,
                static_cast<float>(s.width - s.insetLeft - s.insetRight), static_cast<float>(s.height)};
    }

    std::filesystem::path dir;
};

TEST_P(ScreenRules, EveryScreenKeepsItsButtonsInsideAndApartAndItsTextWholeAndReadable) {
    // Scripts run in the test's own folder, so their relative screenshot and dump files land there.
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    PlayAll();
    std::filesystem::current_path(previous);
    if (HasFatalFailure())
        return;
    const Box safe = SafeArea();
    const Box screen{0.0f, 0.0f, static_cast<float>(GetParam().width), static_cast<float>(GetParam().height)};
    for (const std::string& shot : ShotNames(Screens(Upright()))) {
        SCOPED_TRACE(shot);
        const nlohmann::json dump =
            nlohmann::json::parse(fixtures::ReadText(dir / (shot + ".json")), nullptr, false);
        ASSERT_TRUE(dump.is_array()) << "no dump of " << shot;
        const Picture picture = Picture::Load(dir / (shot + ".png"));
        ASSERT_EQ(picture.width, GetParam().width);

        // A blocking box across the safe area and over at least half its height is a modal card's
        // backdrop: what it covers, drawn before it, is out of play.
        std::vector<std::pair<std::size_t, Box>> modals;
        for (std::size_t i = 1; i < dump.size(); ++i) {
            const Box r = BoxOf(dump[i]["rect"]);
            if (dump[i]["kind"] == "box" && dump[i].value("blocks", false) && r.x <= safe.x + 1.0f &&
                r.XMax() >= safe.XMax() - 1.0f && r.height >= safe.height / 2.0f)
                modals.emplace_back(i, r);
        }
        auto inPlay = [&](std::size_t i) {
            const Box r = BoxOf(dump[i]["rect"]);
            return std::none_of(modals.begin(), modals.end(),
                                [&](const auto& m) { return m.first > i && Inside(r, m.second, 1.0f); });
        };

        std::vector<std::size_t> buttons;
        for (std::size_t i = 0; i < dump.size(); ++i) {
            const nlohmann::json& e = dump[i];
            const Box r = BoxOf(e["rect"]);
            if (e["kind"] == "button") {
                EXPECT_TRUE(Inside(r, safe, 0.5f) && Inside(r, screen, 0.5f))
                    << shot << ": " << Describe(e) << " lies outside the safe area";
                if (inPlay(i))
                    buttons.push_back(i);
            }
            if (!inPlay(i))
                continue;
            const std::string fault = TextFault(e, safe);
            EXPECT_TRUE(fault.empty()) << shot << ": " << Describe(e) << ": " << fault;
            const std::optional<double> contrast = TextContrast(e, picture);
            EXPECT_GE(contrast.value_or(21.0), 4.5) << shot << ": " << Describe(e) << " is hard to read";
        }
        for (std::size_t a = 0; a < buttons.size(); ++a) {
            for (std::size_t b = a + 1; b < buttons.size(); ++b) {
                EXPECT_FALSE(Overlap(BoxOf(dump[buttons[a]]["rect"]), BoxOf(dump[buttons[b]]["rect"])))
                    << shot << ": " << Describe(dump[buttons[a]]) << " overlaps "
                    << Describe(dump[buttons[b]]);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, ScreenRules,
    ::testing::Values(ScreenSize{"Desktop800x600", 800, 600}, ScreenSize{"Desktop1024x768", 1024, 768},
                      ScreenSize{"Laptop1280x720", 1280, 720}, ScreenSize{"Laptop1366x768", 1366, 768},
                      ScreenSize{"Desktop1920x1080", 1920, 1080}, ScreenSize{"Tablet2048x1536", 2048, 1536},
                      ScreenSize{"Phone2400x1080NotchLeft", 2400, 1080, 132, 0},
                      ScreenSize{"Phone2400x1080NotchRight", 2400, 1080, 0, 44},
                      ScreenSize{"Phone2532x1170NotchLeft", 2532, 1170, 44, 0},
                      ScreenSize{"Phone2532x1170NotchRight", 2532, 1170, 0, 132},
                      ScreenSize{"PhoneUpright1080x2400", 1080, 2400}),
    [](const ::testing::TestParamInfo<ScreenSize>& size) { return std::string(size.param.name); });

} // namespace
