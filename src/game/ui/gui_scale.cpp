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

GuiScale GuiScale::ForScreen(float screenHeight, float safeWidth, float safeHeight) {
    const float byHeight = ForScreenHeight(screenHeight).Value();
    const float fits = std::min(safeWidth / LayoutWidth, safeHeight / LayoutHeight);
    // A safe area not known yet (NaN or empty) keeps the scale of the height.
    if (!(fits > 0.0f))
        return GuiScale(byHeight);
    // Rounded down to a hundredth, so a screen that just fits is not scaled by a hair.
    const float fitted = std::floor(fits * 100.0f + 1e-3f) / 100.0f;
    return GuiScale(std::clamp(fitted, FitFloor, byHeight));
}

int GuiScale::Size(float value) const {
    // nearbyint sends halves to even in the default rounding mode.
    return static_cast<int>(std::nearbyint(value * _scale));
}

} // namespace game
