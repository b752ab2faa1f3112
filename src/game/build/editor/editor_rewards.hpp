// What the editor shows of the player's pay: the engineering points total as last read from the progress,
// and the reward toast that announces a payment for 2.4 s.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

namespace game {

struct EditorRewards {
    /// The total the HUD shows, read at scene start and after each payment, so the GUI's passes never read
    /// the store.
    std::int32_t engineeringPoints = 0;
    std::string toastText;
    float toastTime = 0.0f; ///< seconds the toast stays, counted down by the unscaled frame time

    void ShowToast(std::string_view text, float seconds) {
        toastText = text;
        toastTime = seconds;
    }
    void CountDown(float dt) {
        if (toastTime > 0.0f)
            toastTime = std::max(toastTime - dt, 0.0f);
    }
    bool ToastVisible() const { return toastTime > 0.0f; }
};

} // namespace game
