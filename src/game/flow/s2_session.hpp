// The level the player chose on the front end, carried into the build editor for the life of the run.
#pragma once

#include "game/flow/s2_level_definition.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace host {
class SessionValues;
}

namespace game {

/// A view onto the run's session values, which the runtime owns and hands to every scene. Not persisted:
/// every run starts on level 1. Without session values the choice is level 1 and cannot be changed.
class S2Session {
public:
    static constexpr std::string_view SelectedLevelKey = "S2.SelectedLevelId";
    static constexpr std::string_view LevelPageRequestKey = "S2.LevelPageRequest";
    static constexpr std::string_view SharedCarKey = "S2.SharedCar";

    S2Session() = default;
    /// Not owned; must outlive the view.
    explicit S2Session(host::SessionValues* values) : _values(values) {}

    std::int32_t SelectedLevelId() const;
    /// Set by the front end just before it loads the editor. Any id is accepted.
    void SetSelectedLevelId(std::int32_t levelId) const;

    /// A friend's share code the editor loads when it next starts (a link or --car); taken once.
    void SetSharedCar(std::string code) const;
    std::optional<std::string> TakeSharedCar() const;

    /// The selected level; an id outside the table is level 1.
    const S2LevelDefinition& CurrentLevel() const;

    /// Set by the editor as it leaves for the level list: the front end opens on its level page with
    /// this level highlighted, instead of on the home page.
    void RequestLevelPage(std::int32_t levelId) const;
    /// The requested level, 0 when none; the request is used up.
    std::int32_t TakeLevelPageRequest() const;

private:
    host::SessionValues* _values = nullptr;
};

} // namespace game
