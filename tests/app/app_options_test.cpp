// The executable's flags: good values parse, anything else is a clear message.
#include "app/app_options.hpp"

#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace app {
namespace {

// The second argument lists the flags that scenes add. `--scenario` is accepted only because it is
// named there, and it ends up with its value in sceneArgs.
TEST(AppOptions, ParsesEveryFlag) {
    const auto r = ParseAppOptions({"--scene", "S0_Prototype", "--data-dir", "saves", "--window", "800x600",
                                    "--fullscreen", "--safe-area", "0,44,0,34", "--headless", "--frames",
                                    "120", "--screenshot", "out.png", "--scenario", "Pit", "--verbose"},
                                   {"--scenario"});
    // Fatal, because the options are dereferenced on the next line.
    ASSERT_TRUE(r.options) << r.error;
    const AppOptions& o = *r.options;
    EXPECT_EQ(o.scene, "S0_Prototype");
    EXPECT_EQ(o.dataDir, std::filesystem::path("saves"));
    // The extra parentheses are needed: the preprocessor does not respect braces and would split
    // the macro's arguments at the comma.
    EXPECT_EQ(o.window, (host::SizeInt{800, 600}));
    EXPECT_TRUE(o.fullscreen);
    // The four values run left, top, right, bottom, so 0,44,0,34 puts 44 at the top and 34 at the
    // bottom.
    EXPECT_EQ(o.safeTop, 44);
    EXPECT_EQ(o.safeBottom, 34);
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 120);
    EXPECT_EQ(o.screenshot, std::filesystem::path("out.png"));
    EXPECT_TRUE(o.verbose);
    EXPECT_TRUE(o.audioOut.empty());
    ASSERT_EQ(o.sceneArgs.size(), 1u);
    EXPECT_EQ(o.sceneArgs[0].second, "Pit");
}

TEST(AppOptions, BadFlagsAndValuesAreRefusedWithAMessage) {
    // Window rows probe two limits. 8193x600 has few pixels but too long a side; 8192x8192 keeps
    // to the side limit, as 1080x8192 does below, and is refused for its total of about 67 million
    // pixels.
    const std::vector<std::vector<std::string>> bad = {
        {"--bogus"},
        {"--scene"},
        {"--window", "800"},
        {"--window", "10x10"},
        {"--window", "800x600x2"},
        {"--safe-area", "1,2,3"},
        {"--safe-area", "1,2,3,-4"},
        {"--safe-area", "a,b,c,d"},
        {"--frames", "0"},
        {"--frames", "12x"},
        {"--headless", "--frames", "5", "--screenshot", "shot.jpg"},
        {"--screenshot", "shot.png"}, // needs --headless and --frames
        {"--scenario", "Pit"},        // not a flag of any scene here
        {"--window", "16384x16384"},  // 2 GB of frame buffers
        {"--window", "8193x600"},
        {"--window", "8192x8192"},
        {"--audio-out", "run.wav"},                                // needs --headless and --frames
        {"--headless", "--frames", "5", "--audio-out", "run.mp3"}, // only WAV is written
        {"--headless", "--audio-out"},
        {"--renderer"},
        {"--renderer", ""},
        {"--renderer", "open gl"},
        {"--headless", "--renderer", "opengl"}, // headless is always the software renderer
    };
    for (const auto& args : bad) {
        // No scene flags are offered here, which is why `--scenario` is refused in this test and
        // accepted in the one above.
        const auto r = ParseAppOptions(args, {});
        EXPECT_FALSE(r.options) << args[0];
        // A refusal must carry both signs, no options and some message, since the caller has
        // nothing else to show.
        EXPECT_FALSE(r.error.empty()) << args[0];
    }
}

TEST(AppOptions, RendererIsForcedByNameAndSaysWhereItCameFrom) {
    const auto window = ParseAppOptions({"--renderer", "OpenGL"}, {});
    ASSERT_TRUE(window.options) << window.error;
    EXPECT_EQ(window.options->renderer.kind, host::RendererChoice::Kind::Driver);
    // Driver names are stored in lower case, whatever the case on the command line.
    EXPECT_EQ(window.options->renderer.driver, "opengl");
    EXPECT_EQ(window.options->renderer.source, "--renderer");
    // Without the flag the window reads VANTOREL_RENDERER: no source yet.
    EXPECT_TRUE(ParseAppOptions({}, {}).options->renderer.source.empty());
    // Naming the software renderer agrees with a headless run, so it passes where `opengl` is
    // refused above.
    const auto headless = ParseAppOptions({"--headless", "--renderer", "software"}, {});
    ASSERT_TRUE(headless.options) << headless.error;
    EXPECT_EQ(headless.options->renderer.kind, host::RendererChoice::Kind::Software);
}

TEST(AppOptions, AudioOutTakesAWavFileOfAHeadlessRun) {
    const auto r = ParseAppOptions({"--headless", "--frames", "60", "--audio-out", "run.wav"}, {});
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_EQ(r.options->audioOut, std::filesystem::path("run.wav"));
}

TEST(AppOptions, WindowAndDataFolderMessagesSayWhatIsWrong) {
    // About 33 million pixels, within the limit on the total.
    EXPECT_TRUE(ParseAppOptions({"--window", "7680x4320"}, {}).options);
    EXPECT_TRUE(ParseAppOptions({"--window", "1080x8192"}, {}).options) << "tall, but no larger in all";
    EXPECT_NE(ParseAppOptions({"--window", "16384x16384"}, {}).error.find("too large"), std::string::npos);

    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("vantorel-options-" + std::to_string(::getpid()));
    std::ofstream(file) << "x";
    const ParseResult r = ParseAppOptions({"--data-dir", file.string()}, {});
    // Removed before the checks, so a failure leaves nothing behind and the last parse meets the
    // same path with no file there. `r` already holds the refusal.
    std::filesystem::remove(file);
    EXPECT_FALSE(r.options);
    EXPECT_NE(r.error.find("is a file, not a folder"), std::string::npos) << r.error;
    EXPECT_TRUE(ParseAppOptions({"--data-dir", file.string()}, {}).options)
        << "a missing folder is made later";
}

} // namespace
} // namespace app
