// The front end's settings overlay: the sound switch, stored the moment it is pressed.
#include "game/flow/s2_front_end_controller.hpp"
#include "game/flow/s2_progress.hpp"
#include "host/gui/gui.hpp"

namespace game {

void S2FrontEndController::DrawSettings(const host::Rect& safe, float top, float s) {
    host::Gui& gui = *Host().gui;
    const FrontEndStyles& st = _styles;

    // A blocking veil: the page beneath takes no presses while the overlay is open.
    gui.Box({safe.x, top, safe.width, safe.height}, st.background);
    const float px = safe.x + safe.width / 2 - 240 * s;
    const float py = top + safe.height / 2 - 150 * s;
    gui.Box({px, py, 480 * s, 300 * s}, st.panel);
    gui.Label({px + 36 * s, py + 28 * s, 408 * s, 48 * s}, "设置", st.detailTitle);
    gui.Label({px + 36 * s, py + 100 * s, 200 * s, 46 * s}, "声音", st.body);

    // The game plays no sound; the switch only keeps the player's choice.
    const bool soundOn = Progress().SoundEnabled();
    if (gui.Button({px + 290 * s, py + 92 * s, 150 * s, 58 * s}, soundOn ? "开启" : "关闭",
                   soundOn ? st.levelSelected : st.secondary))
        Progress().SetSoundEnabled(!soundOn);
    if (gui.Button({px + 36 * s, py + 214 * s, 408 * s, 58 * s}, "完成", st.primary))
        _settings = false;
}

} // namespace game
