// The cross-scene level choice.
#include "game/flow/s2_session.hpp"

#include "game/flow/s2_level_catalog.hpp"

namespace game {

std::int32_t S2Session::_selectedLevelId = 1;
std::int32_t S2Session::_levelPageRequest = 0;

const S2LevelDefinition& S2Session::CurrentLevel() {
    return S2LevelCatalog::Get(_selectedLevelId);
}

} // namespace game
