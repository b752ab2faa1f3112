// Surface properties shared by colliders: the tyre rubber of every wheel, the plating of a frame.
#pragma once

#include <string>

namespace host {

/// Held by shared_ptr and shared between colliders. Where two colliders meet, their frictions mix as
/// sqrt(a × b) and their bounciness as max(a, b). A collider copies the values when it is given the
/// material; edit a material before handing it out (or hand it out again to apply an edit).
struct PhysicsMaterial2D {
    std::string name;
    float friction = 0.4f;
    float bounciness = 0.0f;
};

} // namespace host
