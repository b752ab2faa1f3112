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

    /// Set by the editor as it leaves for the level list: the front end opens on its level page with
    /// this level highlighted, instead of on the home page.
    static void RequestLevelPage(std::int32_t levelId) { _levelPageRequest = levelId; }
    /// The requested level, 0 when none; the request is used up.
    static std::int32_t TakeLevelPageRequest() {
        const std::int32_t id = _levelPageRequest;
        _levelPageRequest = 0;
        return id;
    }

private:
    static std::int32_t _selectedLevelId;
    static std::int32_t _levelPageRequest;
};

} // namespace game
