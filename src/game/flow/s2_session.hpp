// The level the player chose on the front end, carried into the build editor for the life of the process.
#pragma once

#include "game/flow/s2_level_definition.hpp"

#include <cstdint>

namespace game {

/// Not persisted: every process starts on level 1.
class S2Session {
public:
    static std::int32_t SelectedLevelId() { return _selectedLevelId; }
    /// Set by the front end just before it loads the editor. Any id is accepted.
    static void SetSelectedLevelId(std::int32_t levelId) { _selectedLevelId = levelId; }

    /// The selected level; an id outside the table is level 1.
    static const S2LevelDefinition& CurrentLevel();

private:
    static std::int32_t _selectedLevelId;
};

} // namespace game
