// The plain white square and white disc that every tinted rectangle and circle of the world shows.
#pragma once

#include "host/render/sprite.hpp"

#include <memory>

namespace game {

/// Both sprites are one world unit across, made on first request and shared for the life of the process.
class PrototypeSprites {
public:
    /// A 1 x 1 texel white square ("S0_White"), point-filtered.
    static const std::shared_ptr<host::Sprite>& White();
    /// A 64 x 64 texel white disc with a hard edge ("S0_Circle"), bilinear-filtered.
    static const std::shared_ptr<host::Sprite>& Circle();

private:
    static std::shared_ptr<host::Sprite> CreateWhite();
    static std::shared_ptr<host::Sprite> CreateCircle();

    static std::shared_ptr<host::Sprite> _white;
    static std::shared_ptr<host::Sprite> _circle;
};

} // namespace game
