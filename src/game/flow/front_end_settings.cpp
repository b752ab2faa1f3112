// The front end's settings overlay: the sound and ghost-car switches, stored the moment they are pressed,
// and whether the progress reaches the device.
#include "game/flow/s2_front_end_controller.hpp"
#include "game/flow/s2_progress.hpp"
#include "game/flow/save_state_text.hpp"
#include "host/gui/gui.hpp"

namespace game {

void S2FrontEndController::DrawSettings(const host::Rect& safe, float top, float s) {
    host::Gui& gui = *Host().gui;
    const FrontEndStyles& st = _styles;

    // A blocking veil: the page beneath takes no presses while the overlay is open.
    gui.Box({safe.x, top, safe.width, safe.height}, st.background);
    const float px = safe.x + safe.width / 2 - 240 * s;
    const float py = top + safe.height / 2 - 180 * s;
    gui.Box({px, py, 480 * s, 360 * s}, st.panel);
    gui.Label({px + 36 * s, py + 28 * s, 408 * s, 48 * s}, "设置", st.detailTitle);
    gui.Label({px + 36 * s, py + 100 * s, 200 * s, 46 * s}, "声音", st.body);

    // The game's sound follows the stored switch from this pass on; off closes the audio device.
    const bool soundOn = Progress().SoundEnabled();
    if (gui.Button({px + 290 * s, py + 92 * s, 150 * s, 58 * s}, soundOn ? "开启" : "关闭",
                   soundOn ? st.levelSelected : st.secondary))
        Progress().SetSoundEnabled(!soundOn);
    // Whether the best run's ghost car drives beside a test run.
    gui.Label({px + 36 * s, py + 156 * s, 200 * s, 46 * s}, "幽灵车", st.body);
    const bool ghostsOn = Progress().GhostsEnabled();
    if (gui.Button({px + 290 * s, py + 154 * s, 150 * s, 54 * s}, ghostsOn ? "显示" : "隐藏",
                   ghostsOn ? st.levelSelected : st.secondary))
        Progress().SetGhostsEnabled(!ghostsOn);
    gui.Label({px + 36 * s, py + 214 * s, 120 * s, 46 * s}, "存档", st.body);
    gui.Label({px + 156 * s, py + 220 * s, 288 * s, 34 * s}, SaveStateText::Detail(Progress().SaveStatus()),
              st.stat);
    if (gui.Button({px + 36 * s, py + 274 * s, 408 * s, 58 * s}, "完成", st.primary))
        _settings = false;
}

} // namespace game
