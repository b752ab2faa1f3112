// The page's side of the browser build, through the functions the page's script defines.
#include "host/web/web_page.hpp"

#include <SDL.h>
#include <emscripten.h>
#include <sstream>

namespace host {

namespace {

// clang-format off
EM_JS(char*, vantorel_page_arguments, (), {
    return stringToNewUTF8(Module.vantorel.arguments().join("\n"));
});
// `out` arrives as a byte address, while HEAP32 is indexed in 32-bit words, hence the shift:
// address 1024 fills words 256 to 259. Four ints are always written, so the caller must own room
// for four.
EM_JS(void, vantorel_page_insets, (int* out), {
    const insets = Module.vantorel.safeArea();
    for (let i = 0; i < 4; ++i)
        HEAP32[(out >> 2) + i] = insets[i];
});
EM_JS(int, vantorel_page_insets_overridden, (), {
    return Module.vantorel.safeAreaOverridden() ? 1 : 0;
});
EM_JS(int, vantorel_page_store_taken, (), {
    return Module.vantorel.storeTakenAway ? 1 : 0;
});
EM_JS(void, vantorel_page_sync_store, (), {
    Module.vantorel.syncStoreIfChanged();
});
EM_JS(void, vantorel_page_frame_worked, (double milliseconds), {
    Module.vantorel.frameWorked(milliseconds);
});
EM_JS(void, vantorel_page_first_frame, (), {
    Module.vantorel.firstFrameShown();
});
EM_JS(void, vantorel_page_script_result, (int code, const char* text), {
    Module.vantorel.scriptResult(code, UTF8ToString(text));
});
EM_JS(void, vantorel_page_console, (const char* text), {
    console.log(UTF8ToString(text));
});
// clang-format on

std::function<void()>& HiddenHandler() {
    // Made on first use and kept for the whole run, so the setter and the page's call share one
    // handler, which starts empty.
    static std::function<void()> handler;
    return handler;
}

void CallHidden() {
    // The page may be hidden before a handler is set; calling an empty std::function would throw
    // std::bad_function_call.
    if (HiddenHandler())
        HiddenHandler()();
}

} // namespace

} // namespace host

// The page calls this when it is hidden (visibilitychange) or left (pagehide).
extern "C" EMSCRIPTEN_KEEPALIVE void vantorel_page_hidden() {
    // C linkage and KEEPALIVE keep this name exported, unmangled, for the page's script although
    // no C++ code calls it.
    host::CallHidden();
}

namespace host {

void WebPage::PressBack() {
    for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event event{};
        event.type = type;
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = SDLK_ESCAPE;
        event.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
        // SDL copies the event into its queue, so the local may end here. Key down goes in before
        // key up, which makes one complete press.
        SDL_PushEvent(&event);
    }
}

std::vector<std::string> WebPage::Arguments() {
    char* text = vantorel_page_arguments();
    std::vector<std::string> args;
    std::istringstream lines(text);
    // stringToNewUTF8 allocated the text on the heap and this side must free it. The stream
    // already holds its own copy, so reading goes on below.
    std::free(text);
    // No arguments arrive as one empty string and give an empty list. Since the newline separates
    // arguments, an argument cannot contain one.
    for (std::string line; std::getline(lines, line);)
        if (!line.empty())
            args.push_back(line);
    return args;
}

PageInsets WebPage::SafeArea() {
    int values[4] = {0, 0, 0, 0};
    vantorel_page_insets(values);
    return {values[0], values[1], values[2], values[3]};
}

bool WebPage::SafeAreaOverridden() {
    return vantorel_page_insets_overridden() != 0;
}

std::filesystem::path WebPage::StoreFolder() {
    return "/store";
}

bool WebPage::StoreTakenAway() {
    return vantorel_page_store_taken() != 0;
}

void WebPage::SyncStoreIfChanged() {
    vantorel_page_sync_store();
}

void WebPage::OnHidden(std::function<void()> hidden) {
    // Replaces any earlier handler; an empty function turns the call off.
    HiddenHandler() = std::move(hidden);
}

void WebPage::FrameWorked(double milliseconds) {
    vantorel_page_frame_worked(milliseconds);
}

void WebPage::FirstFrameShown() {
    vantorel_page_first_frame();
}

void WebPage::ReportScriptResult(int code, const std::string& text) {
    vantorel_page_script_result(code, text.c_str());
}

void WebPage::ConsoleLine(const std::string& text) {
    vantorel_page_console(text.c_str());
}

} // namespace host
