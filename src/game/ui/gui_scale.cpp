// Scale and rounding of GUI lengths.
#include "game/ui/gui_scale.hpp"

#include <algorithm>
#include <cmath>

namespace game {

GuiScale GuiScale::ForScreenHeight(float screenHeight) {
    const float scale = screenHeight / ReferenceHeight;
    // A NaN height (no screen yet) reads as the smallest scale rather than poisoning every size.
    if (!(scale >= Smallest))
        return GuiScale(Smallest);
    return GuiScale(std::min(scale, Largest));
}

int GuiScale::Size(float value) const {
    // nearbyint sends halves to even in the default rounding mode.
    return static_cast<int>(std::nearbyint(value * _scale));
}

} // namespace game
