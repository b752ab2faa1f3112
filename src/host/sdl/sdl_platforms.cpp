// The SDL platforms: a window (events, frame timing, pacing without vsync, the renderer it really got)
// and the headless offscreen surface.
#include "host/sdl/sdl_platforms.hpp"

#include "host/sdl/frame_pacer.hpp"
#include "host/sdl/sdl_events.hpp"
#include "host/sdl/sdl_render_device.hpp"

#include <SDL.h>
#include <algorithm>
#include <cstring>
#include <thread>

namespace host {

namespace {

class SdlVideo {
public:
    static bool Init(bool headless, std::string& error) {
        // A window follows the player's SDL_VIDEODRIVER, if any, even after a headless platform in the
        // same process chose the dummy driver.
        if (headless)
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        else
            SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        // Our own filter drops the mouse events SDL makes from the first finger; mice never fake touches.
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            error = SDL_GetError();
            return false;
        }
        return true;
    }
    static void Quit() { SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS); }
};

// SDL falls back to these when it finds no display: a window there runs, but nobody can see it.
bool ShowsNothing(const char* videoDriver) {
    return videoDriver != nullptr &&
           (std::strcmp(videoDriver, "offscreen") == 0 || std::strcmp(videoDriver, "dummy") == 0);
}

bool IsSet(const char* variable) {
    const char* value = SDL_getenv(variable);
    return value != nullptr && value[0] != '\0';
}

std::string DisplayVariableState(const char* variable) {
    if (!IsSet(variable))
        return std::string(variable) + " is not set";
    return std::string(variable) + "=" + SDL_getenv(variable) + " cannot be opened";
}

PlatformInfo DescribeRenderer(SDL_Renderer* renderer) {
    PlatformInfo info;
    const char* driver = SDL_GetCurrentVideoDriver();
    info.videoDriver = driver != nullptr ? driver : "none";
    SDL_RendererInfo rendererInfo;
    if (SDL_GetRendererInfo(renderer, &rendererInfo) == 0) {
        info.renderer = rendererInfo.name != nullptr ? rendererInfo.name : "unknown";
        info.accelerated = (rendererInfo.flags & SDL_RENDERER_ACCELERATED) != 0;
        // SDL's software renderer reports vsync but presents at once: only a GPU's swap waits.
        info.vsync = info.accelerated && (rendererInfo.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    } else {
        info.renderer = "unknown";
    }
    return info;
}

// SDL's render driver of that name (opengl, software ...), or -1.
int RenderDriverIndex(const std::string& name) {
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && info.name != nullptr && name == info.name)
            return i;
    }
    return -1;
}

std::string RenderDriverNames() {
    std::string names;
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && info.name != nullptr)
            names += (names.empty() ? "" : ", ") + std::string(info.name);
    }
    return names;
}

// The OpenGL driver's own name behind an OpenGL renderer, whose context SDL leaves current; empty for
// any other renderer.
std::string OpenGlName(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || info.name == nullptr ||
        std::strncmp(info.name, "opengl", 6) != 0 || SDL_GL_GetCurrentContext() == nullptr)
        return {};
    using GetString = const unsigned char* (*)(unsigned int);
    constexpr unsigned int GlRenderer = 0x1F01;
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString != nullptr ? getString(GlRenderer) : nullptr;
    return name != nullptr ? reinterpret_cast<const char*>(name) : std::string{};
}

// Index -1 lets SDL choose, SDL_RENDER_DRIVER first; a renderer that cannot wait for the display is
// taken without vsync.
SDL_Renderer* CreateAccelerated(SDL_Window* window, int index, bool vsync) {
    const Uint32 flags = index < 0 ? SDL_RENDERER_ACCELERATED : 0;
    SDL_Renderer* renderer =
        SDL_CreateRenderer(window, index, flags | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0));
    if (renderer == nullptr && vsync)
        renderer = SDL_CreateRenderer(window, index, flags);
    return renderer;
}

SDL_Renderer* CreateSoftware(SDL_Window* window) {
    return SDL_CreateRenderer(window, RenderDriverIndex("software"), SDL_RENDERER_SOFTWARE);
}

// SDL 2 blits a window surface with the window system's own call only on X11 (and Windows) among the
// desktops the game runs on; Wayland's goes through a texture.
bool WindowSystemBlits() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && (std::strcmp(driver, "x11") == 0 || std::strcmp(driver, "windows") == 0);
}

struct PickedRenderer {
    SDL_Renderer* renderer = nullptr; // null: `error` says why
    std::string openGl;
    std::string why;
};

// Where a renderer was asked for by name and cannot be had, the window fails and says so; nothing asked
// for falls back to the software renderer.
PickedRenderer PickRenderer(SDL_Window* window, const WindowOptions& options, std::string& error) {
    RendererChoice choice = options.renderer;
    if (choice.source.empty() && IsSet("VANTOREL_RENDERER") &&
        !RendererChoice::Parse(SDL_getenv("VANTOREL_RENDERER"), "VANTOREL_RENDERER", choice)) {
        error = std::string("VANTOREL_RENDERER=") + SDL_getenv("VANTOREL_RENDERER") +
                " is not a renderer: auto, accelerated, software or one of SDL's (" + RenderDriverNames() +
                ")";
        return {};
    }
    // Left to itself SDL shows a software renderer's window surface through a texture of an accelerated
    // renderer, which on a CPU rasteriser costs what the software renderer was to spare (88 % of a core
    // instead of 10 % for the still front end); X11's own blit is cheaper. Only the window's surface
    // reads this, and SDL_FRAMEBUFFER_ACCELERATION, when the player set it, still wins. Other video
    // drivers (Wayland) have no blit of their own: there a window surface needs the texture.
    const bool ownBlit = WindowSystemBlits();
    if (ownBlit)
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    const std::string by = choice.source.empty() ? "" : " (" + choice.source + ")";
    PickedRenderer picked;
    switch (choice.kind) {
    case RendererChoice::Kind::Software:
        picked.renderer = CreateSoftware(window);
        picked.why = "the software renderer, as asked" + by;
        break;
    case RendererChoice::Kind::Driver: {
        const int index = RenderDriverIndex(choice.driver);
        if (index < 0) {
            error = "no renderer " + choice.driver + by + " here; SDL has " + RenderDriverNames();
            return {};
        }
        picked.renderer = choice.driver == "software" ? CreateSoftware(window)
                                                      : CreateAccelerated(window, index, options.vsync);
        if (picked.renderer != nullptr)
            picked.openGl = OpenGlName(picked.renderer);
        picked.why = "SDL's " + choice.driver + " renderer" +
                     (picked.openGl.empty() ? "" : " on " + picked.openGl) + ", as asked" + by;
        break;
    }
    case RendererChoice::Kind::Accelerated:
    case RendererChoice::Kind::Auto: {
        picked.renderer = CreateAccelerated(window, -1, options.vsync);
        if (picked.renderer == nullptr) {
            const std::string reason = SDL_GetError();
            picked.renderer = CreateSoftware(window);
            picked.why = "no accelerated renderer (" + reason + "): the software renderer";
            break;
        }
        picked.openGl = OpenGlName(picked.renderer);
        const std::string onGl = picked.openGl.empty() ? "" : " on " + picked.openGl;
        if (choice.kind == RendererChoice::Kind::Accelerated) {
            picked.why = "an accelerated renderer" + onGl + ", as asked" + by;
        } else if (IsSet("SDL_RENDER_DRIVER")) {
            picked.why =
                std::string("SDL's choice by SDL_RENDER_DRIVER=") + SDL_getenv("SDL_RENDER_DRIVER") + onGl;
        } else if (IsCpuRasteriser(picked.openGl) && !ownBlit) {
            const char* driver = SDL_GetCurrentVideoDriver();
            picked.why = "OpenGL here is " + picked.openGl + ", a rasteriser on the CPU, but the " +
                         (driver != nullptr ? driver : "current") +
                         " video driver would show the software renderer through it too: kept OpenGL";
        } else if (IsCpuRasteriser(picked.openGl)) {
            // Every frame through this OpenGL is drawn by the CPU in several threads, kept pictures or
            // not; the software renderer draws the still ones once and then only copies them.
            SDL_DestroyRenderer(picked.renderer);
            picked.renderer = CreateSoftware(window);
            if (picked.renderer != nullptr) {
                picked.why = "OpenGL here is " + picked.openGl +
                             ", a rasteriser on the CPU: the software renderer keeps still pictures for less";
            } else {
                const std::string reason = SDL_GetError();
                picked.renderer = CreateAccelerated(window, -1, options.vsync);
                picked.why = "OpenGL here is " + picked.openGl +
                             ", a rasteriser on the CPU, but the software renderer failed (" + reason + ")";
            }
        } else {
            picked.why = "the first accelerated renderer" + onGl;
        }
        break;
    }
    }
    if (picked.renderer == nullptr)
        error = SDL_GetError();
    return picked;
}

class WindowPlatform final : public Platform {
public:
    WindowPlatform(SDL_Window* window, SDL_Renderer* renderer, bool vsync)
        : _window(window), _device(renderer), _vsync(vsync), _pacer(SDL_GetPerformanceFrequency()),
          _last(SDL_GetPerformanceCounter()) {}
    ~WindowPlatform() override {
        SDL_DestroyWindow(_window);
        SdlVideo::Quit();
    }

    bool PollEvents(std::vector<InputEvent>& out) override {
        return PollSdlEvents(_window, DrawableSize(), out);
    }

    RenderDevice& Device() override { return _device; }
    SizeInt DrawableSize() const override { return _device.OutputSize(); }

    float FrameSeconds() override {
        const std::uint64_t now = SDL_GetPerformanceCounter();
        const double seconds =
            static_cast<double>(now - _last) / static_cast<double>(SDL_GetPerformanceFrequency());
        _last = now;
        return static_cast<float>(seconds);
    }

    void PaceFrame(int targetFrameRate) override {
        if (_vsync) // presenting waited for the display already
            return;
        const FramePacer::Wait wait = _pacer.Next(SDL_GetPerformanceCounter(), targetFrameRate);
        // Sleeping gives the core away but only in whole milliseconds; the rest, under one, is yielded.
        if (wait.sleepMilliseconds > 0)
            SDL_Delay(wait.sleepMilliseconds);
        while (SDL_GetPerformanceCounter() < wait.deadline)
            std::this_thread::yield();
    }

    void SetKeepAwake(bool on) override {
        if (on == _keepAwake)
            return;
        _keepAwake = on;
        on ? SDL_DisableScreenSaver() : SDL_EnableScreenSaver();
    }
    bool IsHeadless() const override { return false; }
    Clipboard* SystemClipboard() override { return &_clipboard; }

    float TouchTargetPixels() const override {
        if (SDL_GetNumTouchDevices() <= 0)
            return 0.0f;
        // A device-independent pixel is 1/160 inch; SDL's DPI is in window points, the GUI in drawable
        // pixels. Without a DPI the window's points stand in for device-independent pixels.
        float dpi = 0.0f;
        const int display = SDL_GetWindowDisplayIndex(_window);
        if (display < 0 || SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) != 0 || !(dpi > 0.0f))
            dpi = 160.0f;
        int ww = 1, wh = 1;
        SDL_GetWindowSize(_window, &ww, &wh);
        const float pixelsPerPoint =
            static_cast<float>(DrawableSize().width) / static_cast<float>(std::max(ww, 1));
        return TouchTargetDp * dpi / 160.0f * pixelsPerPoint;
    }

private:
    static constexpr float TouchTargetDp = 44.0f;

    SDL_Window* _window;
    SdlRenderDevice _device;
    bool _vsync;
    bool _keepAwake = false;
    host::SystemClipboard _clipboard;
    FramePacer _pacer;
    std::uint64_t _last;
};

class HeadlessPlatform final : public Platform {
public:
    HeadlessPlatform(SDL_Surface* surface, SDL_Renderer* renderer) : _surface(surface), _device(renderer) {}
    ~HeadlessPlatform() override {
        // The device owns the renderer, which must go before its surface.
        SDL_FreeSurface(_surface);
        SdlVideo::Quit();
    }
    bool PollEvents(std::vector<InputEvent>&) override { return true; }
    RenderDevice& Device() override { return _device; }
    SizeInt DrawableSize() const override { return {_surface->w, _surface->h}; }
    float FrameSeconds() override { return 1.0f / 60.0f; }
    void PaceFrame(int) override {}
    void SetKeepAwake(bool) override {}
    bool IsHeadless() const override { return true; }

private:
    SDL_Surface* _surface;
    SdlRenderDevice _device;
};

} // namespace

std::string PlatformInfo::Summary() const {
    return "video driver " + videoDriver + ", renderer " + renderer + " (" +
           (accelerated ? "accelerated" : "not accelerated") + (vsync ? ", vsync)" : ", no vsync)") +
           (why.empty() ? "" : ": " + why);
}

std::unique_ptr<Platform> CreateWindowPlatform(const WindowOptions& options, WindowFailure& failure,
                                               PlatformInfo* info) {
    failure = {};
    if (!SdlVideo::Init(false, failure.message))
        return nullptr;
    if (ShowsNothing(SDL_GetCurrentVideoDriver()) && !IsSet("SDL_VIDEODRIVER")) {
        failure.noDisplay = true;
        failure.message = "no display found (" + DisplayVariableState("DISPLAY") + ", " +
                          DisplayVariableState("WAYLAND_DISPLAY") + ")";
        SdlVideo::Quit();
        return nullptr;
    }
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE;
    if (options.fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* window =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         options.size.width, options.size.height, flags);
    if (window == nullptr) {
        failure.message = SDL_GetError();
        SdlVideo::Quit();
        return nullptr;
    }
    PickedRenderer picked = PickRenderer(window, options, failure.message);
    if (picked.renderer == nullptr) {
        SDL_DestroyWindow(window);
        SdlVideo::Quit();
        return nullptr;
    }
    SDL_Renderer* renderer = picked.renderer;
    // The renderer says what it really got: a driver may refuse vsync (or SDL_RENDER_VSYNC turn it off),
    // and then the platform must pace the frames itself.
    PlatformInfo actual = DescribeRenderer(renderer);
    actual.openGl = picked.openGl;
    actual.why = picked.why;
    if (info != nullptr)
        *info = actual;
    return std::make_unique<WindowPlatform>(window, renderer, actual.vsync);
}

std::unique_ptr<Platform> CreateHeadlessPlatform(SizeInt size, std::string& error, PlatformInfo* info) {
    if (!SdlVideo::Init(true, error))
        return nullptr;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(
        0, std::max(size.width, 1), std::max(size.height, 1), 32, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        error = SDL_GetError();
        SdlVideo::Quit();
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (renderer == nullptr) {
        error = SDL_GetError();
        SDL_FreeSurface(surface);
        SdlVideo::Quit();
        return nullptr;
    }
    if (info != nullptr)
        *info = DescribeRenderer(renderer);
    return std::make_unique<HeadlessPlatform>(surface, renderer);
}

} // namespace host
