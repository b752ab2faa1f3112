// The game binary as a player or a script starts it: headless frames to a PNG, and bad flags.
#include "fixtures/game_process.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace {

using fixtures::RunGame;

TEST(Executable, HeadlessPrototypeFrameIsWrittenWithTheReadout) {
    const auto dir =
        std::filesystem::path(::testing::TempDir()) / ("vantorel-exe-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const auto shot = dir / "prototype.png";
    std::filesystem::remove(shot);
    ASSERT_EQ(RunGame("--headless --scene S0_Prototype --frames 30 --window 640x360 --data-dir \"" +
                      dir.string() + "\" --screenshot \"" + shot.string() + "\""),
              0);
    SDL_Surface* loaded = IMG_Load(shot.string().c_str());
    ASSERT_NE(loaded, nullptr) << shot;
    SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->w, 640);
    EXPECT_EQ(image->h, 360);
    // The readout's box (12, 12, 390 × 178) holds light text on a dark panel: some pixels inside it are
    // much brighter than the scene's dark blue background.
    int bright = 0;
    const auto* px = static_cast<const std::uint8_t*>(image->pixels);
    for (int y = 20; y < 180; ++y)
        for (int x = 20; x < 390; ++x) {
            const std::uint8_t* p = px + y * image->pitch + x * 4;
            bright += (p[0] > 180 && p[1] > 180 && p[2] > 180) ? 1 : 0;
        }
    SDL_FreeSurface(image);
    EXPECT_GT(bright, 200) << "no readout text in " << shot;
    // The store was created in the given data folder.
    EXPECT_TRUE(std::filesystem::exists(dir / "preferences.db"));
}

TEST(Executable, AScriptedRunEndsAfterItsLastLineWithItsScreenshot) {
    const auto dir =
        std::filesystem::path(::testing::TempDir()) / ("vantorel-exe-script-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    auto write = [&dir](const char* name, const char* text) {
        std::ofstream(dir / name) << text;
        return "\"" + (dir / name).string() + "\"";
    };
    const std::string common =
        " --headless --scene HostDemo --window 320x200 --data-dir \"" + dir.string() + "\"";
    const auto shot = dir / "end.png";
    std::filesystem::remove(shot);
    const std::string good = write("good.txt", "wait 2\ntap 10 10\nkey r\n");
    EXPECT_EQ(RunGame("--script " + good + common + " --screenshot \"" + shot.string() + "\""), 0);
    EXPECT_TRUE(std::filesystem::exists(shot));
    // Unreadable lines and missing files stop before any frame; what is not on screen stops with 3.
    EXPECT_EQ(RunGame("--script " + write("bad.txt", "wait 1\nfly 3\n") + common), 2);
    EXPECT_EQ(RunGame("--script \"" + (dir / "missing.txt").string() + "\"" + common), 2);
    EXPECT_EQ(RunGame("--script \"" + dir.string() + "\"" + common), 2) << "a folder is no script";
    EXPECT_EQ(RunGame("--script " + write("absent.txt", "press 没有这个按钮\n") + common), 3);
    EXPECT_EQ(RunGame("--script " + good + " --scene HostDemo"), 2) << "a script needs --headless";
}

TEST(Executable, BadFlagsAndUnknownScenesExitWithTwo) {
    EXPECT_EQ(RunGame("--bogus"), 2);
    EXPECT_EQ(RunGame("--headless --frames 1 --scene Nowhere"), 2);
    EXPECT_EQ(RunGame("--headless --frames 1 --scene S0_Prototype --scenario Sideways"), 2);
    EXPECT_EQ(RunGame("--help"), 0);
}

} // namespace
