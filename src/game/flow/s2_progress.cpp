// Progress read from and written to the preference store on every call.
#include "game/flow/s2_progress.hpp"

#include "game/domain/blueprint_json.hpp"
#include "game/flow/s2_level_catalog.hpp"
#include "host/prefs/preference_store.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace game {

host::PreferenceStore* S2Progress::_store = nullptr;

namespace {

std::string LevelKey(std::int32_t levelId, std::string_view field) {
    std::string key = "S2.Level.";
    key += std::to_string(levelId);
    key += '.';
    key += field;
    return key;
}

std::string MilestoneKey(std::int32_t levelId, std::string_view milestone) {
    std::string key = LevelKey(levelId, "Milestone.");
    key += milestone;
    return key;
}

} // namespace

void S2Progress::Bind(host::PreferenceStore* store) {
    _store = store;
}

std::int32_t S2Progress::HighestUnlocked() {
    const std::int32_t stored = _store != nullptr ? _store->GetInt(UnlockKey).value_or(1) : 1;
    return std::max(stored, 1);
}

bool S2Progress::IsUnlocked(std::int32_t levelId) {
    return HighestUnlocked() >= levelId;
}

bool S2Progress::SoundEnabled() {
    return _store == nullptr || _store->GetInt(SoundKey).value_or(1) == 1;
}

void S2Progress::SetSoundEnabled(bool on) {
    if (_store == nullptr) {
        return;
    }
    _store->SetInt(SoundKey, on ? 1 : 0);
    _store->Save();
}

std::int32_t S2Progress::Stars(std::int32_t levelId) {
    if (_store == nullptr) {
        return 0;
    }
    // A damaged count must not draw a row of a hundred stars.
    return std::clamp(_store->GetInt(LevelKey(levelId, "Stars")).value_or(0), 0, 3);
}

float S2Progress::BestTime(std::int32_t levelId) {
    if (_store == nullptr) {
        return 0.0f;
    }
    const float stored = _store->GetFloat(LevelKey(levelId, "BestTime")).value_or(0.0f);
    // A damaged time reads as none, so the next finish replaces it instead of never beating it.
    return std::isfinite(stored) ? stored : 0.0f;
}

std::int32_t S2Progress::EngineeringPoints() {
    return _store != nullptr ? _store->GetInt(EngineeringPointsKey).value_or(0) : 0;
}

std::int32_t S2Progress::AddEngineeringPoints(std::int32_t points) {
    std::int32_t total = EngineeringPoints();
    if (points <= 0 || _store == nullptr) {
        return total;
    }
    constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();
    total = total > Max - points ? Max : total + points;
    _store->SetInt(EngineeringPointsKey, total);
    _store->Save();
    return total;
}

std::int32_t S2Progress::AwardMilestone(std::int32_t levelId, std::string_view milestone,
                                        std::int32_t points) {
    if (_store == nullptr) {
        return 0;
    }
    const std::string key = MilestoneKey(levelId, milestone);
    if (_store->GetInt(key).value_or(0) == 1) {
        return 0;
    }
    // Saved by the award's own save, or by the next save when nothing is paid.
    _store->SetInt(key, 1);
    AddEngineeringPoints(points);
    return std::max(points, 0);
}

std::int32_t S2Progress::CompleteLevel(std::int32_t levelId, float elapsed, float cost, float budget,
                                       float targetTime) {
    return CompleteLevel(levelId, elapsed, cost, budget, targetTime, budget * 0.78f);
}

std::int32_t S2Progress::CompleteLevel(std::int32_t levelId, float elapsed, float cost, float /*budget*/,
                                       float targetTime, float threeStarCost) {
    const std::int32_t stars = 1 + (elapsed <= targetTime ? 1 : 0) + (cost <= threeStarCost ? 1 : 0);
    if (_store == nullptr) {
        return stars;
    }

    _store->SetInt(LevelKey(levelId, "Stars"), std::max(Stars(levelId), stars));

    const float best = BestTime(levelId);
    // Ties keep the old time; a run time that is not a number is never a record.
    if (std::isfinite(elapsed) && (best <= 0.0f || elapsed < best)) {
        _store->SetFloat(LevelKey(levelId, "BestTime"), elapsed);
    }

    // Finishing unlocks the next level, never beyond the last, and never locks anything.
    const std::int32_t next = levelId < S2LevelCatalog::Count() ? levelId + 1 : S2LevelCatalog::Count();
    _store->SetInt(UnlockKey, std::max(HighestUnlocked(), next));

    _store->Save();
    return stars;
}

bool S2Progress::SaveBlueprint(std::int32_t levelId, const EditableBlueprint& blueprint) {
    if (_store == nullptr) {
        return false;
    }
    // A design its own text cannot carry (a non-finite coordinate, say) would read back as no design at
    // all; keep the last good one instead.
    if (BlueprintJson::FindFault(blueprint)) {
        return false;
    }
    _store->SetString(LevelKey(levelId, "Blueprint"), BlueprintJson::Write(blueprint));
    _store->Save();
    return true;
}

std::optional<EditableBlueprint> S2Progress::LoadBlueprint(std::int32_t levelId) {
    if (_store == nullptr) {
        return std::nullopt;
    }
    const std::string text = _store->GetString(LevelKey(levelId, "Blueprint")).value_or(std::string());
    if (text.empty()) {
        return std::nullopt;
    }
    return BlueprintJson::Read(text).blueprint;
}

bool S2Progress::HasStoredBlueprint(std::int32_t levelId) {
    return _store != nullptr &&
           !_store->GetString(LevelKey(levelId, "Blueprint")).value_or(std::string()).empty();
}

} // namespace game
