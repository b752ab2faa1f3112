// The game's icon for the home screen: the example car's shape (a triangle frame on two wheels with its
// engine) in the workshop's colours, painted in code like the part icons.
#pragma once

#include "game/ui/pixel_canvas.hpp"

namespace game {

class AppIcon {
public:
    /// A square icon of `size` pixels, opaque, its drawing inside the middle 80 % (the safe zone of a
    /// maskable icon).
    static PixelCanvas Paint(int size);
};

} // namespace game
