// The samples of a stored ghost, packed one after another into the stored form's sample section.
#pragma once

#include "game/ghost/ghost_codec.hpp"
#include "game/ghost/ghost_run.hpp"
#include "game/ghost/ghost_track.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace game {

class GhostSamplePacker {
public:
    /// A packer for samples of a car with `wheels` wheels; one with more wheels than a stored ghost holds
    /// takes no sample.
    explicit GhostSamplePacker(std::size_t wheels);

    /// Room for `samples` more, so a whole run grows its buffer once.
    void Reserve(std::size_t samples);
    /// Packs `frame` after the samples before it. A sample outside the stored form's ranges, with another
    /// number of wheels, or not later than the one before fails the packer for good: a ghost is stored
    /// whole or not at all.
    void Add(const GhostFrame& frame);

    bool Failed() const { return _failed; }
    std::size_t Count() const { return _count; }
    std::span<const std::uint8_t> Bytes() const { return _bytes; }

private:
    std::vector<std::uint8_t> _bytes;
    std::array<GhostTrack, 1 + GhostCodec::MaxWheels> _tracks{};
    std::size_t _wheels = 0;
    std::size_t _count = 0;
    std::int64_t _previousTime = -1;
    bool _failed = false;
};

} // namespace game
