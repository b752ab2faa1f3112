// The browser build's entry: the page's address as the game's flags, the game on the page's canvas, one
// frame each time the browser draws; the store in the browser's storage, written through after saves.
#include "app/app_options.hpp"
#include "app/editor_scene.hpp"
#include "app/golden_runs.hpp"
#include "app/scene_registry.hpp"
#include "app/sim_command.hpp"
#include "game/flow/s2_front_end_controller.hpp"
#include "game/flow/s2_progress.hpp"
#include "host/gui/gui.hpp"
#include "host/log/log.hpp"
#include "host/prefs/preference_store.hpp"
#include "host/resources/resources.hpp"
#include "host/runtime/play_script_runner.hpp"
#include "host/runtime/runtime.hpp"
#include "host/scene/scene.hpp"
#include "host/web/web_page.hpp"
#include "host/web/web_platform.hpp"

#include <emscripten.h>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>

namespace {

/// Everything the page's frames use; it lives as long as the page.
struct WebGame {
    app::AppOptions options;
    host::SceneLoader scenes;
    std::unique_ptr<host::Platform> platform;
    host::Log log;
    std::optional<host::PreferenceStore> prefs;
    host::Resources resources;
    std::unique_ptr<host::Runtime> runtime;
    bool shownFirstFrame = false;
    std::string dump;
};

void FollowSafeArea(WebGame& game) {
    if (host::WebPage::SafeAreaOverridden())
        return;
    const host::PageInsets insets = host::WebPage::SafeArea();
    game.runtime->GetScreen().SetInsets(insets.left, insets.top, insets.right, insets.bottom);
}

void Frame(void* arg) {
    WebGame& game = *static_cast<WebGame*>(arg);
    if (host::WebPage::StoreTakenAway()) {
        emscripten_cancel_main_loop();
        return;
    }
    const double started = emscripten_get_now();
    FollowSafeArea(game);
    game.runtime->RunFrame();
    host::WebPage::SyncStoreIfChanged();
    host::WebPage::FrameWorked(emscripten_get_now() - started);
    if (!game.shownFirstFrame) {
        game.shownFirstFrame = true;
        host::WebPage::FirstFrameShown();
    }
}

/// Scripted play, as natively: fixed 1/60 s frames; the exit status and the messages go to the page.
void RunScript(WebGame& game) {
    std::ifstream in(*game.options.script, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::ostringstream report;
    int code = 2;
    if (!in) {
        report << "cannot read the script\n";
    } else if (const host::PlayScriptParse parsed = host::ParsePlayScript(text.str()); !parsed.script) {
        report << "script: " << parsed.error << "\n";
    } else {
        host::PlayScriptRunner runner(game.runtime->Stepper());
        code = runner.Run(*parsed.script, report);
    }
    host::WebPage::SyncStoreIfChanged();
    host::WebPage::FirstFrameShown();
    host::WebPage::ReportScriptResult(code, report.str());
}

/// ?sim=golden: the shared runs' signatures; any other ?sim= is the sim command's words.
int RunSim(const std::vector<std::string>& words) {
    if (words.size() == 1 && words[0] == "golden") {
        host::WebPage::ReportScriptResult(0, app::FormatGoldenRuns(app::RunGoldenRuns()));
        return 0;
    }
    std::ostringstream out;
    std::ostringstream err;
    const double started = emscripten_get_now();
    const int code = app::RunSimCommand(words, out, err);
    out << "milliseconds " << static_cast<long>(emscripten_get_now() - started) << "\n";
    host::WebPage::ReportScriptResult(code, out.str() + err.str());
    return code;
}

} // namespace

// What the last GUI pass drew, as the play script's dump writes it: the page's tests find buttons by it.
extern "C" EMSCRIPTEN_KEEPALIVE const char* vantorel_gui_dump(WebGame* game) {
    game->dump = host::GuiRecordsJson(game->runtime->GetGui().LastPaintRecords());
    return game->dump.c_str();
}

// The phone's back gesture: the screen's own back, as Escape is on a keyboard. Returns 0 on the bare home
// page, where the game has nothing to go back to and the browser may leave the page.
extern "C" EMSCRIPTEN_KEEPALIVE int vantorel_page_back(WebGame* game) {
    host::Scene* scene = game->runtime->CurrentScene();
    if (scene == nullptr)
        return 0;
    game::S2FrontEndController* frontEnd = nullptr;
    scene->ForEach<game::S2FrontEndController>([&frontEnd](game::S2FrontEndController& c) { frontEnd = &c; });
    if (frontEnd != nullptr)
        return frontEnd->Back() ? 1 : 0;
    host::WebPage::PressBack();
    return 1;
}

// clang-format off
EM_JS(void, vantorel_page_started, (WebGame* game), {
    Module.vantorel.started(game);
});
// clang-format on

int main() {
    const std::vector<std::string> args = host::WebPage::Arguments();
    if (!args.empty() && args[0] == "sim")
        return RunSim({args.begin() + 1, args.end()});
    const app::ParseResult parsed = app::ParseAppOptions(args, app::SceneFlags());
    if (!parsed.options) {
        host::WebPage::ReportScriptResult(2, parsed.error);
        return 2;
    }
    // The page lives until the browser closes it; the frames keep using this.
    auto* game = new WebGame();
    game->options = *parsed.options;
    std::string error;
    if (!app::RegisterScenes(game->scenes, game->options, error)) {
        host::WebPage::ReportScriptResult(2, error);
        return 2;
    }
    const std::string sceneName = app::StartSceneName(game->options);
    if (!game->scenes.Has(sceneName)) {
        host::WebPage::ReportScriptResult(2, "unknown scene \"" + sceneName + "\"");
        return 2;
    }
    // The faces opened for the check are the ones the GUI draws with.
    std::string fontError;
    std::shared_ptr<host::FontSet> fonts = host::Gui::OpenFonts(fontError);
    if (!fonts) {
        host::WebPage::ReportScriptResult(1, fontError);
        return 1;
    }
    host::PlatformInfo info;
    game->platform = host::CreateWebPlatform({game->options.script.has_value()}, error, &info);
    if (!game->platform) {
        host::WebPage::ReportScriptResult(1, "cannot draw on the page: " + error);
        return 1;
    }
    if (game->options.verbose)
        host::WebPage::ConsoleLine("vantorel: " + info.Summary());
    game->prefs.emplace(host::PreferenceStore::Open(
        host::WebPage::StoreFolder() / host::PreferenceStore::FileName,
        [game](std::string_view line) { game->log.Error(line); }, game::S2Progress::IsUsableStoredValue));
    game->runtime = std::make_unique<host::Runtime>(*game->platform, game->scenes, game->log, game->resources,
                                                    &*game->prefs);
    game->runtime->GetScreen().SetInsets(game->options.safeLeft, game->options.safeTop,
                                         game->options.safeRight, game->options.safeBottom);
    // Browsers let a page make sound only after the player's first touch, click or key.
    game->runtime->Stepper().GetAudio().SetWaitForGesture(true);
    app::ApplyEditorSceneLevel(game->options, game->runtime->Stepper().Session());
    game->runtime->Stepper().GetGui().UseFonts(std::move(fonts));
    game->runtime->Start(sceneName);
    host::WebPage::OnHidden([game] {
        if (host::WebPage::StoreTakenAway())
            return;
        game->runtime->Stepper().PauseForBackground();
        host::WebPage::SyncStoreIfChanged();
    });
    vantorel_page_started(game);
    if (game->options.script) {
        RunScript(*game);
        return 0;
    }
    emscripten_set_main_loop_arg(Frame, game, 0, 0);
    return 0;
}
