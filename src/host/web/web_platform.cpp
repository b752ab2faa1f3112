// The page's canvas as the game's window: SDL's events, the browser's clock, no pacing of our own
// (the browser calls each frame at the display's rate, and none while the page is hidden).
#include "host/web/web_platform.hpp"

#include "host/sdl/sdl_events.hpp"
#include "host/sdl/sdl_render_device.hpp"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

// Defined in sdl_audio_helpers.js: it keeps the page helpers SDL's audio needs in the build.
extern "C" void vantorel_keep_sdl_audio_helpers();

namespace host {

namespace {

class WebPlatform final : public Platform {
public:
    WebPlatform(SDL_Window* window, SDL_Renderer* renderer, bool fixedFrames)
        : _window(window), _device(renderer), _fixedFrames(fixedFrames), _last(emscripten_get_now()) {}
    ~WebPlatform() override {
        SDL_DestroyWindow(_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }

    bool PollEvents(std::vector<InputEvent>& out) override {
        PollSdlEvents(_window, DrawableSize(), out);
        return true; // a page is closed by the browser, never by the game
    }
    RenderDevice& Device() override { return _device; }
    SizeInt DrawableSize() const override { return _device.OutputSize(); }
    float FrameSeconds() override {
        if (_fixedFrames)
            return 1.0f / 60.0f;
        const double now = emscripten_get_now();
        const double seconds = (now - _last) / 1000.0;
        _last = now;
        return static_cast<float>(seconds);
    }
    void PaceFrame(int) override {}
    void SetKeepAwake(bool) override {}
    bool IsHeadless() const override { return false; }

private:
    SDL_Window* _window;
    SdlRenderDevice _device;
    bool _fixedFrames;
    double _last;
};

} // namespace

std::unique_ptr<Platform> CreateWebPlatform(const WebPlatformOptions& options, std::string& error,
                                            PlatformInfo* info) {
    vantorel_keep_sdl_audio_helpers();
    // Our own filter drops the mouse events SDL makes from the first finger, as on a desktop.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    // The page's style sizes the canvas to the window; SDL then keeps its pixels at the device's ratio.
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight);
    SDL_Window* window = SDL_CreateWindow("Vantorel", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                          static_cast<int>(cssWidth), static_cast<int>(cssHeight),
                                          SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE);
    if (window == nullptr) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (renderer == nullptr)
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (renderer == nullptr) {
        error = SDL_GetError();
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    if (info != nullptr) {
        SDL_RendererInfo rendererInfo;
        info->videoDriver = SDL_GetCurrentVideoDriver() != nullptr ? SDL_GetCurrentVideoDriver() : "none";
        info->renderer = SDL_GetRendererInfo(renderer, &rendererInfo) == 0 && rendererInfo.name != nullptr
                             ? rendererInfo.name
                             : "unknown";
        info->accelerated = SDL_GetRendererInfo(renderer, &rendererInfo) == 0 &&
                            (rendererInfo.flags & SDL_RENDERER_ACCELERATED) != 0;
        info->vsync = true; // the browser calls frames at the display's rate
    }
    return std::make_unique<WebPlatform>(window, renderer, options.fixedFrames);
}

} // namespace host
