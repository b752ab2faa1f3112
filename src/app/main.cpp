// The executable: runs a command (check, share, sim, advise) or opens the game in a window or headless.
#include "app/advise_command.hpp"
#include "app/app_options.hpp"
#include "app/check_command.hpp"
#include "app/editor_scene.hpp"
#include "app/icon_command.hpp"
#include "app/scene_registry.hpp"
#include "app/share_command.hpp"
#include "app/sim_command.hpp"
#include "host/audio/wav_file.hpp"
#include "host/gui/gui.hpp"
#include "host/log/log.hpp"
#include "host/prefs/data_directory.hpp"
#include "host/prefs/preference_store.hpp"
#include "host/render/image_io.hpp"
#include "host/resources/resources.hpp"
#include "host/runtime/play_script_runner.hpp"
#include "host/runtime/runtime.hpp"
#include "host/runtime/stop_request.hpp"
#include "host/sdl/sdl_platforms.hpp"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// How long a closing game waits for a store that another program holds.
constexpr std::chrono::milliseconds ExitSaveBudget{2000};

// The caller picks the stream: stdout when the help was asked for, stderr when the arguments were
// wrong.
void PrintUsage(std::FILE* to) {
    std::fprintf(
        to, "usage: vantorel [--scene NAME] [--data-dir DIR] [--window WxH] [--fullscreen]\n"
            "                [--safe-area L,T,R,B] [--headless] [--frames N] [--screenshot FILE.png]\n"
            "                [--script FILE] [--audio-out FILE.wav] [--scenario Flat|Slope|Pit] [--level N]\n"
            "                [--car CODE] [--renderer auto|accelerated|software|DRIVER] [--verbose]\n"
            "       vantorel check DESIGN.json [--json] [--level N]\n"
            "       vantorel share DESIGN.json [--level N] [--with-ghost] [--data-dir DIR]\n"
            "       vantorel share --read CODE [--out FILE] [--json]\n"
            "       vantorel sim --prototype Flat|Slope|Pit --steps N [--json] [--restart-after K]\n"
            "       vantorel sim --level N --design DESIGN.json [--json] [--trace RUN.csv] "
            "[--restart-after K]\n"
            "       vantorel icon FILE.png [--size N]\n"
            "       vantorel advise --level N --design DESIGN.json [--json] [--out BEST.json] "
            "[--max-edits 1|2]\n");
}

// Falls back from --data-dir to the platform's default folder, and then to a store in memory, so a
// missing folder does not keep the game from starting. The store's error callback refers to the
// log, so the log must outlive the returned store.
host::PreferenceStore OpenPreferences(const app::AppOptions& options, host::Log& log) {
    std::optional<std::filesystem::path> folder = options.dataDir;
    if (!folder)
        folder = host::DefaultDataDirectory();
    if (!folder) {
        log.Error("No data folder for the preference store; progress lasts until the game closes.");
        return host::PreferenceStore::OpenInMemory();
    }
    return host::PreferenceStore::Open(
        *folder / host::PreferenceStore::FileName, [&log](std::string_view line) { log.Error(line); },
        game::S2Progress::IsUsableStoredValue);
}

/// Exit status: 0 when the script ran to its end, 2 when it cannot be read, 3 when a press or expect
/// found nothing, 1 when a file could not be written.
int RunScript(host::FrameStepper& stepper, const std::filesystem::path& file,
              const std::filesystem::path& screenshot) {
    // A folder opens as a stream that reads nothing: it would run as an empty script.
    std::error_code error;
    // The overload with an error code does not throw. For a path that does not exist it returns
    // false, and the open below then reports the failure.
    if (std::filesystem::is_directory(file, error)) {
        std::fprintf(stderr, "vantorel: the script %s is a folder, not a file\n", file.string().c_str());
        return 2;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    if (in)
        text << in.rdbuf();
    // The test looks at the input stream and not at the text stream: copying an empty file sets
    // the fail bit on the text stream, yet an empty file is still a readable script.
    if (!in || in.bad()) {
        std::fprintf(stderr, "vantorel: cannot read the script %s\n", file.string().c_str());
        return 2;
    }
    const host::PlayScriptParse parsed = host::ParsePlayScript(text.str());
    if (!parsed.script) {
        std::fprintf(stderr, "vantorel: script %s, %s\n", file.string().c_str(), parsed.error.c_str());
        return 2;
    }
    host::PlayScriptRunner runner(stepper);
    const int code = runner.Run(*parsed.script, std::cerr);
    // A script that stopped early keeps its own exit code, and no screenshot is taken.
    if (code != host::PlayScriptRunner::Finished || screenshot.empty())
        return code;
    host::Image image;
    // The picture comes from one extra frame stepped after the script's end. An image of width 0
    // means that nothing was captured, and it counts as a failed write.
    stepper.Step(host::FrameDrawing::Draw, &image);
    if (image.width == 0 || !host::SaveImagePng(image, screenshot)) {
        std::fprintf(stderr, "vantorel: cannot write the screenshot %s\n", screenshot.string().c_str());
        return 1;
    }
    return 0;
}

// Checks everything that can fail cheaply first: the options, the scene name and the fonts, and
// only then opens a platform. Bad input returns 2; missing fonts or a surface that cannot be
// opened return 1. From there on the store, the log and the runtime are set up in an order that
// their references to each other require.
int RunGame(const std::vector<std::string>& args) {
    const app::ParseResult parsed = app::ParseAppOptions(args, app::SceneFlags());
    if (!parsed.options) {
        std::fprintf(stderr, "vantorel: %s\n", parsed.error.c_str());
        PrintUsage(stderr);
        return 2;
    }
    const app::AppOptions& options = *parsed.options;

    host::SceneLoader scenes;
    std::string error;
    if (!app::RegisterScenes(scenes, options, error)) {
        std::fprintf(stderr, "vantorel: %s\n", error.c_str());
        return 2;
    }
    // The start scene can be looked up only after RegisterScenes has filled the loader. The
    // registered names are listed in the message so that a mistyped one can be corrected.
    const std::string sceneName = app::StartSceneName(options);
    if (!scenes.Has(sceneName)) {
        std::string names;
        for (const auto& n : scenes.Names())
            names += " " + n;
        std::fprintf(stderr, "vantorel: unknown scene \"%s\"; scenes:%s\n", sceneName.c_str(), names.c_str());
        return 2;
    }

    // Without its fonts the game would draw no text at all; say which package brings them. The faces
    // opened for the check are the ones the GUI draws with: a CJK face takes milliseconds to open.
    std::string fontError;
    std::shared_ptr<host::FontSet> fonts = host::Gui::OpenFonts(fontError);
    if (!fonts) {
        std::fprintf(stderr, "vantorel: %s\n", fontError.c_str());
        return 1;
    }

    // Declared outside the block below because the runtime refers to it and must be gone before it
    // is destroyed.
    std::unique_ptr<host::Platform> platform;
    host::PlatformInfo info;
    if (options.headless) {
        platform = host::CreateHeadlessPlatform(options.window, error, &info);
        if (!platform) {
            std::fprintf(stderr, "vantorel: cannot open an offscreen surface: %s\n", error.c_str());
            return 1;
        }
    } else {
        host::WindowFailure failure;
        host::WindowOptions window{"Vantorel", options.window, options.fullscreen};
        window.renderer = options.renderer;
        platform = host::CreateWindowPlatform(window, failure, &info);
        // A missing display gets a message of its own that names the headless flags, as the game
        // can still run there. Other window failures show their reason with a shorter hint.
        if (!platform && failure.noDisplay) {
            std::fprintf(stderr,
                         "vantorel: %s; to run without a display: vantorel --headless --frames N "
                         "--screenshot out.png, or a play script: vantorel --headless --script FILE\n",
                         failure.message.c_str());
            return 1;
        }
        if (!platform) {
            std::fprintf(stderr, "vantorel: cannot open a window: %s (try --headless)\n",
                         failure.message.c_str());
            return 1;
        }
    }
    if (options.verbose)
        std::fprintf(stderr, "vantorel: %s\n", info.Summary().c_str());

    // SIGTERM and SIGINT end the loop at the next frame, so the game saves before it exits.
    host::StopRequest::Install();
    // The log comes before the store, whose error callback refers to it, and so is destroyed after
    // it.
    host::Log log;
    host::PreferenceStore prefs = OpenPreferences(options, log);
    int code = 0;
    {
        // The inner block ends the runtime and its resources before the last save below, while the
        // store, log and platform they use are still alive.
        host::Resources resources;
        host::Runtime runtime(*platform, scenes, log, resources, &prefs);
        runtime.GetScreen().SetInsets(options.safeLeft, options.safeTop, options.safeRight,
                                      options.safeBottom);
        host::AudioOut& audio = runtime.Stepper().GetAudio();
        if (options.verbose)
            audio.SetNoteSink([](std::string_view line) {
                std::fprintf(stderr, "vantorel: %.*s\n", static_cast<int>(line.size()), line.data());
            });
        // Set before Start, so that sound from the first frame on is captured for the file.
        if (!options.audioOut.empty())
            audio.SetMode(host::AudioOut::Mode::Render);
        // The level and car choices go into the session before Start, as the scene is built with
        // the session it finds.
        app::ApplyEditorSceneLevel(options, runtime.Stepper().Session());
        // Hands over the faces opened by the check above; the local pointer is empty afterwards
        // and must not be used again.
        runtime.Stepper().GetGui().UseFonts(std::move(fonts));
        runtime.Start(sceneName);
        // A script decides its own length, so --frames has no effect when one is given.
        code = options.script ? RunScript(runtime.Stepper(), *options.script, options.screenshot)
                              : runtime.Run(options.frames, options.screenshot);
        if (!options.audioOut.empty() &&
            !host::WriteWavFile(options.audioOut, audio.Captured(), host::AudioOut::SampleRate)) {
            std::fprintf(stderr, "vantorel: cannot write the sound file %s\n",
                         options.audioOut.string().c_str());
            // An earlier failure is more telling than a missing sound file, so a code already set
            // is kept: 3 from a script stays 3, and only 0 becomes 1.
            code = code == 0 ? 1 : code;
        }
    }
    // Whatever is still unsaved (another program held the store, say) gets a last, bounded chance.
    if (prefs.HasUnsavedChanges() && !prefs.SaveWithin(ExitSaveBudget))
        log.Error("Some progress could not be saved before the game closed.");
    prefs.Checkpoint();
    return code;
}

} // namespace

// The first word alone picks a command, which receives the words after it. Anything else,
// including no arguments at all, goes to RunGame, whose option parser rejects words it does not
// know.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
        PrintUsage(stdout);
        return 0;
    }
    if (!args.empty() && args[0] == "check")
        return app::RunCheckCommand({args.begin() + 1, args.end()}, std::cout, std::cerr);
    if (!args.empty() && args[0] == "icon")
        return app::RunIconCommand({args.begin() + 1, args.end()}, std::cerr);
    if (!args.empty() && args[0] == "share")
        return app::RunShareCommand({args.begin() + 1, args.end()}, std::cout, std::cerr);
    if (!args.empty() && args[0] == "advise")
        return app::RunAdviseCommand({args.begin() + 1, args.end()}, std::cout, std::cerr);
    if (!args.empty() && args[0] == "sim")
        return app::RunSimCommand({args.begin() + 1, args.end()}, std::cout, std::cerr);
    return RunGame(args);
}
