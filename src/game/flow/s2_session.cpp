// The cross-scene level choice, and a shared car on its way into the editor.
#include "game/flow/s2_session.hpp"

#include "game/flow/s2_level_catalog.hpp"
#include "host/runtime/session_values.hpp"

#include <utility>

namespace game {

// Keeps the player's choices for the current run as a few keyed session values, so that one scene
// can leave something for the next to pick up. With no session values bound, the setters do
// nothing and the getters fall back to level 1, no car or no request.
std::int32_t S2Session::SelectedLevelId() const {
    return _values != nullptr ? _values->GetInt(SelectedLevelKey).value_or(1) : 1;
}

void S2Session::SetSelectedLevelId(std::int32_t levelId) const {
    if (_values != nullptr)
        _values->SetInt(SelectedLevelKey, levelId);
}

void S2Session::SetSharedCar(std::string code) const {
    if (_values != nullptr)
        _values->SetText(SharedCarKey, std::move(code));
}

std::optional<std::string> S2Session::TakeSharedCar() const {
    return _values != nullptr ? _values->TakeText(SharedCarKey) : std::nullopt;
}

const S2LevelDefinition& S2Session::CurrentLevel() const {
    return S2LevelCatalog::Get(SelectedLevelId());
}

void S2Session::RequestLevelPage(std::int32_t levelId) const {
    if (_values != nullptr)
        _values->SetInt(LevelPageRequestKey, levelId);
}

std::int32_t S2Session::TakeLevelPageRequest() const {
    if (_values == nullptr)
        return 0;
    // Zero means no request, so writing it back uses the request up: after RequestLevelPage(5) the
    // first call returns 5, the next 0.
    const std::int32_t id = _values->GetInt(LevelPageRequestKey).value_or(0);
    _values->SetInt(LevelPageRequestKey, 0);
    return id;
}

} // namespace game
