// The game binary opening on the front end, as a player starts it: the default scene, the other scenes
// still reachable by name, the pages played through a script, a choice that outlives the process, the
// headless picture of the pages, and damaged progress that the pages leave as it was.
#include "app/scene_registry.hpp"
#include "fixtures/game_process.hpp"
#include "fixtures/temp_folder.hpp"
#include "host/prefs/preference_store.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string>

namespace {

// Gives each test its own folder: scripts, output and pictures at the top, the game's data below
// it in data. Play and Store share that subfolder, so a test can prepare or inspect what the game
// process stores.
class FrontEndExecutable : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fixtures::MakeTempFolder("frontend");
        ASSERT_FALSE(dir.empty());
    }
    void TearDown() override {
        std::error_code error;
        std::filesystem::remove_all(dir, error);
    }

    /// Runs a script headless on this test's data folder; the exit status.
    int Play(const std::string& script, const std::string& extra = "--window 1280x720") {
        const auto file = dir / ("script-" + std::to_string(++scripts) + ".txt");
        std::ofstream(file) << script;
        // extra replaces its default as a whole, so a caller that names a scene also has to give
        // its own --window.
        return fixtures::RunGame("--headless --script \"" + file.string() + "\" --data-dir \"" +
                                     (dir / "data").string() + "\" " + extra,
                                 fixtures::OutputTo(dir / "out.txt"));
    }
    std::string Output() const { return fixtures::ReadText(dir / "out.txt"); }
    host::PreferenceStore Store() const {
        // A test may open the store before the game has run, when the data folder does not exist
        // yet.
        std::filesystem::create_directories(dir / "data");
        return host::PreferenceStore::Open(dir / "data" / host::PreferenceStore::FileName);
    }

    std::filesystem::path dir;
    int scripts = 0;
};

struct Pixel {
    int r, g, b;
};

std::optional<Pixel> PixelAt(const std::filesystem::path& png, int x, int y) {
    SDL_Surface* loaded = IMG_Load(png.string().c_str());
    if (loaded == nullptr)
        return std::nullopt;
    // RGBA32 puts the bytes in the order r, g, b, a whatever the PNG held, which the four-byte
    // step and p[0] to p[2] below rely on.
    SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (image == nullptr)
        return std::nullopt;
    // Rows are pitch bytes apart, which can be more than width * 4 when a surface pads them.
    const auto* p = static_cast<const std::uint8_t*>(image->pixels) + y * image->pitch + x * 4;
    const Pixel pixel{p[0], p[1], p[2]};
    SDL_FreeSurface(image);
    return pixel;
}

void ExpectNear(const std::optional<Pixel>& actual, Pixel expected, int tolerance = 12) {
    ASSERT_TRUE(actual.has_value());
    EXPECT_NEAR(actual->r, expected.r, tolerance);
    EXPECT_NEAR(actual->g, expected.g, tolerance);
    EXPECT_NEAR(actual->b, expected.b, tolerance);
}

TEST(FrontEndScene, IsTheDefaultAndTheOtherScenesKeepTheirNames) {
    EXPECT_EQ(app::DefaultSceneName(), "S2_Frontend");
    host::SceneLoader loader;
    std::string error;
    ASSERT_TRUE(app::RegisterScenes(loader, {}, error)) << error;
    for (const char* name : {"S2_Frontend", "HostDemo", "S0_Prototype"})
        EXPECT_TRUE(loader.Has(name)) << name;
}

TEST_F(FrontEndExecutable, OpensOnTheHomePageAndStillReachesTheOtherScenes) {
    EXPECT_EQ(Play("expect 开始第一次装配\nexpect 工程档案  0000\n"), 0) << Output();
    EXPECT_EQ(Play("expect 主机演示\n", "--scene HostDemo --window 640x360"), 0) << Output();
    EXPECT_EQ(Play("wait 2\n", "--scene S0_Prototype --window 640x360"), 0) << Output();
    // The counter-check: the home page's text is not found in S0_Prototype, so the run ends with 3
    // and --scene is shown to open something else.
    EXPECT_EQ(Play("expect 开始第一次装配\n", "--scene S0_Prototype --window 640x360"), 3);
}

TEST_F(FrontEndExecutable, APlayerWalksThePagesAndTheSoundChoiceOutlivesTheGame) {
    const auto home = dir / "home.png";
    const auto levels = dir / "levels.png";
    // The order matters, since each press acts on the page the one before it left: the level list,
    // the locked level 03, back home, then the sound switch from on to off, where it stays for the
    // second process.
    const std::string walk =
        "screenshot " + home.string() +
        "\n"
        "press 选择测试\nexpect 测试档案\nexpect ●  可开始\nexpect LOCKED  ·  完成前一关后解锁\n"
        "screenshot " +
        levels.string() +
        "\n"
        "press 03\nexpect TEST  03  /  助跑 · 2m短坑 · 落地波形\nexpect 完成前一关后解锁\n"
        "press ← 首页\npress 设置\nexpect 声音\npress 开启\nexpect 关闭\npress 完成\n"
        "expect 开始第一次装配\n";
    ASSERT_EQ(Play(walk), 0) << Output();
    // The main button is orange, the page dark; on the level page the first card's accent bar is cyan.
    ExpectNear(PixelAt(home, 100, 445), {0xFF, 0x74, 0x17});
    // The wider tolerance allows red up to 7 + 24 = 31, still far from the button's 255.
    ExpectNear(PixelAt(home, 800, 300), {0x07, 0x11, 0x1F}, 24);
    ExpectNear(PixelAt(levels, 120, 134), {0x32, 0xB6, 0xFF});

    // A new process on the same data folder: the switch still reads off, and turns back on.
    EXPECT_EQ(Play("press 设置\nexpect 关闭\npress 关闭\nexpect 开启\n"), 0) << Output();
    EXPECT_EQ(Store().GetInt("S2.Sound"), 1);
}

TEST_F(FrontEndExecutable, DamagedProgressOpensSanePagesAndStaysAsStored) {
    {
        // The block closes this store before the game process opens the same file.
        host::PreferenceStore store = Store();
        store.SetInt("S2.HighestUnlocked", 99);
        store.SetInt("S2.Level.1.Stars", 7);
        store.SetInt("S2.Level.2.Stars", -3);
        store.SetString("S2.EngineeringPoints", "many");
        store.SetString("S2.Level.1.Blueprint", "{\"nodes\": [oops");
        ASSERT_TRUE(store.Save());
    }
    // The pages limit what they show: 7 stars count as 3 and -3 adds none, so the total is 3 ★;
    // the text stored for the points shows as 0; and with 99 unlocked, level 2 still comes next
    // and level 04 can be entered.
    const std::string script =
        "expect 继续测试  02  低坡热身\nexpect 工程档案  0000\nexpect 完成 1/4    获得 3 ★\n"
        "press 选择测试\nexpect ★★★\nexpect 已获星级  3 ★   ·   工程分 0\n"
        "press 04\nexpect 进入造车  ▶\npress ← 首页\n";
    ASSERT_EQ(Play(script), 0) << Output();
    host::PreferenceStore store = Store();
    EXPECT_EQ(store.GetInt("S2.HighestUnlocked"), 99);
    EXPECT_EQ(store.GetInt("S2.Level.1.Stars"), 7);
    EXPECT_EQ(store.GetInt("S2.Level.2.Stars"), -3);
    EXPECT_EQ(store.GetString("S2.EngineeringPoints"), "many");
    EXPECT_EQ(store.GetString("S2.Level.1.Blueprint"), "{\"nodes\": [oops");
    // The damage sat inside single values, so the database itself still opens normally.
    EXPECT_EQ(store.State(), host::PreferenceStoreState::Opened);
}

} // namespace
