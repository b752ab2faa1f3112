// SDL's events as the game's input events, in drawable pixels with the origin at the bottom left.
#include "host/sdl/sdl_events.hpp"

#include "host/sdl/sdl_keys.hpp"

#include <algorithm>

namespace host {

// Drains the whole SDL queue in one call, appending translated events in arrival order and
// discarding the kinds it does not handle. Pointer positions go through two converters, one for
// mice and one for fingers, because SDL reports them in different units; key codes go through
// KeyFromSdl. A quit only clears the returned flag, so events queued behind it are still
// delivered. The vector is not emptied here, so earlier contents stay in front.
bool PollSdlEvents(SDL_Window* window, SizeInt pixels, std::vector<InputEvent>& out) {
    bool open = true;
    SDL_Event e;
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window, &ww, &wh);
    // A 1280x720 window drawn at 2560x1440 pixels scales by 2, so a mouse at (100, 50) becomes
    // (200, 1340). The max avoids dividing by a zero window size.
    const float sx = static_cast<float>(pixels.width) / static_cast<float>(std::max(ww, 1));
    const float sy = static_cast<float>(pixels.height) / static_cast<float>(std::max(wh, 1));
    // Window points to drawable pixels, and y flipped so the origin is the bottom left.
    auto mousePoint = [&](int x, int y) {
        return Vec2{static_cast<float>(x) * sx,
                    static_cast<float>(pixels.height) - static_cast<float>(y) * sy};
    };
    // SDL gives finger positions as fractions of the window, so they need no window scale: y 0.25
    // on 1440 pixels becomes 1080.
    auto fingerPoint = [&](float x, float y) {
        return Vec2{x * static_cast<float>(pixels.width), (1.0f - y) * static_cast<float>(pixels.height)};
    };
    using K = InputEvent::Kind;
    while (SDL_PollEvent(&e) != 0) {
        switch (e.type) {
        case SDL_QUIT:
            open = false;
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const K kind = e.type == SDL_FINGERDOWN ? K::FingerDown
                           : e.type == SDL_FINGERUP ? K::FingerUp
                                                    : K::FingerMove;
            out.push_back(
                InputEvent::Finger(kind, e.tfinger.fingerId, fingerPoint(e.tfinger.x, e.tfinger.y)));
            break;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID)
                out.push_back(InputEvent::Mouse(K::MouseMove, mousePoint(e.motion.x, e.motion.y)));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                out.push_back(InputEvent::Mouse(e.type == SDL_MOUSEBUTTONDOWN ? K::MouseDown : K::MouseUp,
                                                mousePoint(e.button.x, e.button.y)));
            break;
        case SDL_MOUSEWHEEL:
            if (e.wheel.which != SDL_TOUCH_MOUSEID) {
                // A flipped wheel reports its amounts negated, so negating again gives one sign
                // convention; preciseY keeps fractions of a notch.
                const float notches =
                    e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.preciseY : e.wheel.preciseY;
                out.push_back(InputEvent::WheelBy(notches));
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Auto-repeat is skipped, so holding a key yields one KeyDown; unmapped keys still go
            // out, as Key::Unknown.
            if (e.key.repeat == 0)
                out.push_back(InputEvent::KeyEvent(e.type == SDL_KEYDOWN ? K::KeyDown : K::KeyUp,
                                                   KeyFromSdl(e.key.keysym.sym)));
            break;
        case SDL_WINDOWEVENT:
            // The player looked away: a running test waits for them instead of driving on unseen.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED ||
                e.window.event == SDL_WINDOWEVENT_HIDDEN)
                out.push_back(InputEvent::FocusLoss());
            break;
        default:
            break;
        }
    }
    return open;
}
} // namespace host
