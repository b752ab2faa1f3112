// Progress read from and written to the preference store on every call; every change that depends on a
// stored value is a store update, so two games on one data folder add up instead of overwriting.
#include "game/flow/s2_progress.hpp"

#include "game/domain/blueprint_json.hpp"
#include "game/flow/run_grade.hpp"
#include "game/flow/s2_level_catalog.hpp"
#include "game/ghost/ghost_codec.hpp"
#include "host/prefs/preference_store.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <variant>

namespace game {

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

// A damaged count must not draw a row of a hundred stars.
std::int32_t ReadStars(std::optional<std::int32_t> stored) {
    return std::clamp(stored.value_or(0), 0, 3);
}

// A damaged time reads as none, so the next finish replaces it instead of never beating it.
float ReadBestTime(std::optional<float> stored) {
    const float time = stored.value_or(0.0f);
    return std::isfinite(time) ? time : 0.0f;
}

std::int32_t ReadUnlocked(std::optional<std::int32_t> stored) {
    return std::max(stored.value_or(1), 1);
}

// The total stops at the largest 32-bit value instead of wrapping round. An unreadable total is left alone.
void AddPoints(host::PreferenceChange& change, std::int32_t points) {
    const host::PreferenceLookup<std::int32_t> stored = change.GetInt(S2Progress::EngineeringPointsKey);
    if (stored.unreadable)
        return;
    constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();
    // A total below zero can only be damage; points earned count from zero.
    const std::int32_t total = std::max(stored.value.value_or(0), 0);
    change.SetInt(S2Progress::EngineeringPointsKey, total > Max - points ? Max : total + points);
}

} // namespace

host::PreferenceSaveStatus S2Progress::SaveStatus() const {
    return _store != nullptr ? _store->SaveStatus() : host::PreferenceSaveStatus::MemoryOnly;
}

std::int32_t S2Progress::HighestUnlocked() const {
    return _store != nullptr ? ReadUnlocked(_store->GetInt(UnlockKey)) : 1;
}

bool S2Progress::IsUnlocked(std::int32_t levelId) const {
    return HighestUnlocked() >= levelId;
}

bool S2Progress::SoundEnabled() const {
    return _store == nullptr || _store->GetInt(SoundKey).value_or(1) == 1;
}

void S2Progress::SetSoundEnabled(bool on) const {
    if (_store == nullptr)
        return;
    _store->SetInt(SoundKey, on ? 1 : 0);
    _store->Save();
}

std::int32_t S2Progress::Stars(std::int32_t levelId) const {
    if (_store == nullptr)
        return 0;
    return ReadStars(_store->GetInt(LevelKey(levelId, "Stars")));
}

float S2Progress::BestTime(std::int32_t levelId) const {
    if (_store == nullptr)
        return 0.0f;
    return ReadBestTime(_store->GetFloat(LevelKey(levelId, "BestTime")));
}

std::int32_t S2Progress::EngineeringPoints() const {
    return _store != nullptr ? std::max(_store->GetInt(EngineeringPointsKey).value_or(0), 0) : 0;
}

std::int32_t S2Progress::AddEngineeringPoints(std::int32_t points) const {
    if (points <= 0 || _store == nullptr)
        return EngineeringPoints();
    _store->Update([points](host::PreferenceChange& change) { AddPoints(change, points); });
    _store->Save();
    return EngineeringPoints();
}

std::int32_t S2Progress::AwardMilestone(std::int32_t levelId, std::string_view milestone,
                                        std::int32_t points) const {
    if (_store == nullptr)
        return 0;
    const std::string key = MilestoneKey(levelId, milestone);
    const host::PreferenceLookup<std::int32_t> paid = _store->LookupInt(key);
    // A flag that cannot be read may well be set: paying now could pay twice, so it waits for a later try.
    if (paid.unreadable || paid.value.value_or(0) == 1)
        return 0;
    // The flag and the points go together, and only when no other game paid this milestone meanwhile.
    _store->Update([key, points](host::PreferenceChange& change) {
        const host::PreferenceLookup<std::int32_t> flag = change.GetInt(key);
        if (flag.unreadable || flag.value.value_or(0) == 1)
            return;
        change.SetInt(key, 1);
        if (points > 0)
            AddPoints(change, points);
    });
    // Saved now when points are paid, or by the next save when nothing is paid.
    if (points > 0)
        _store->Save();
    return std::max(points, 0);
}

std::int32_t S2Progress::CompleteLevel(std::int32_t levelId, float elapsed, float cost, float budget,
                                       float targetTime) const {
    return CompleteLevel(levelId, elapsed, cost, budget, targetTime, budget * 0.78f);
}

std::int32_t S2Progress::CompleteLevel(std::int32_t levelId, float elapsed, float cost, float budget,
                                       float targetTime, float threeStarCost) const {
    return CompleteLevel(levelId, elapsed, cost, budget, targetTime, threeStarCost, 0);
}

std::int32_t S2Progress::CompleteLevel(std::int32_t levelId, float elapsed, float cost, float /*budget*/,
                                       float targetTime, float threeStarCost, std::int32_t runPoints,
                                       std::string_view ghostText) const {
    const std::int32_t stars = RunGrade::Stars(elapsed, cost, targetTime, threeStarCost);
    if (_store == nullptr)
        return stars;
    // Finishing unlocks the next level, never beyond the last, and never locks anything.
    const std::int32_t next = levelId < S2LevelCatalog::Count() ? levelId + 1 : S2LevelCatalog::Count();
    const std::string starsKey = LevelKey(levelId, "Stars");
    const std::string timeKey = LevelKey(levelId, "BestTime");
    const std::string ghostKey = LevelKey(levelId, "Ghost");
    const std::string ghost(ghostText);
    // Each value is the better of the stored one and this run's, decided against what is stored when the
    // save writes; when one cannot be read nothing is written, so a failed read never lowers a record.
    _store->Update([=](host::PreferenceChange& change) {
        const host::PreferenceLookup<std::int32_t> storedStars = change.GetInt(starsKey);
        const host::PreferenceLookup<float> storedTime = change.GetFloat(timeKey);
        const host::PreferenceLookup<std::int32_t> unlocked = change.GetInt(UnlockKey);
        if (storedStars.unreadable || storedTime.unreadable || unlocked.unreadable)
            return;
        change.SetInt(starsKey, std::max(ReadStars(storedStars.value), stars));
        const float best = ReadBestTime(storedTime.value);
        // Ties keep the old time; a run time that is not a number is never a record.
        if (std::isfinite(elapsed) && (best <= 0.0f || elapsed < best)) {
            change.SetFloat(timeKey, elapsed);
            // The ghost is the best run's or none: one of a slower run would race the player against
            // the wrong time.
            if (ghost.empty())
                change.DeleteKey(ghostKey);
            else
                change.SetString(ghostKey, ghost);
        }
        change.SetInt(UnlockKey, std::max(ReadUnlocked(unlocked.value), next));
        if (runPoints > 0)
            AddPoints(change, runPoints);
    });
    _store->Save();
    return stars;
}

bool S2Progress::SaveBlueprint(std::int32_t levelId, const EditableBlueprint& blueprint) const {
    if (_store == nullptr)
        return false;
    // A design its own text cannot carry (a non-finite coordinate, say) would read back as no design at
    // all; keep the last good one instead.
    if (BlueprintJson::FindTextFault(blueprint))
        return false;
    _store->SetString(LevelKey(levelId, "Blueprint"), BlueprintJson::Write(blueprint));
    _store->Save();
    return true;
}

std::optional<EditableBlueprint> S2Progress::LoadBlueprint(std::int32_t levelId) const {
    if (_store == nullptr)
        return std::nullopt;
    const std::string text = _store->GetString(LevelKey(levelId, "Blueprint")).value_or(std::string());
    if (text.empty())
        return std::nullopt;
    return BlueprintJson::Read(text).blueprint;
}

bool S2Progress::SetAsideBlueprint(std::int32_t levelId) const {
    if (_store == nullptr)
        return false;
    const std::string text = _store->GetString(LevelKey(levelId, "Blueprint")).value_or(std::string());
    if (text.empty())
        return false;
    _store->SetString(LevelKey(levelId, "Blueprint.Unread"), text);
    _store->Save();
    return true;
}

bool S2Progress::IsUsableStoredValue(std::string_view key, const host::PreferenceValue& value) {
    const auto* integer = std::get_if<std::int32_t>(&value);
    if (key == EngineeringPointsKey)
        return integer != nullptr && *integer >= 0;
    if (key == UnlockKey || key == SoundKey)
        return integer != nullptr;
    if (!key.starts_with("S2.Level."))
        return true;
    // What follows the level id: "Stars", "BestTime", "Blueprint" or "Milestone.<key>".
    std::string_view rest = key.substr(9);
    const std::size_t dot = rest.find('.');
    if (dot == std::string_view::npos)
        return true;
    rest = rest.substr(dot + 1);
    if (rest == "Stars")
        return integer != nullptr && *integer >= 0 && *integer <= 3;
    if (rest == "BestTime") {
        const auto* time = std::get_if<float>(&value);
        return time != nullptr && std::isfinite(*time) && *time >= 0.0f;
    }
    if (rest == "Blueprint") {
        const auto* text = std::get_if<std::string>(&value);
        return text != nullptr && (text->empty() || BlueprintJson::Read(*text).blueprint.has_value());
    }
    if (rest.starts_with("Milestone."))
        return integer != nullptr && (*integer == 0 || *integer == 1);
    return true;
}

bool S2Progress::HasStoredBlueprint(std::int32_t levelId) const {
    return _store != nullptr &&
           !_store->GetString(LevelKey(levelId, "Blueprint")).value_or(std::string()).empty();
}

std::optional<GhostRun> S2Progress::LoadGhost(std::int32_t levelId) const {
    if (_store == nullptr)
        return std::nullopt;
    const std::optional<std::string> text = _store->GetString(LevelKey(levelId, "Ghost"));
    if (!text)
        return std::nullopt;
    const std::optional<std::vector<std::uint8_t>> bytes = GhostCodec::FromText(*text);
    if (!bytes)
        return std::nullopt;
    // An unreadable ghost counts as none; it stays stored until the next best run replaces it.
    GhostReadResult read = GhostCodec::Read(*bytes);
    return std::move(read.run);
}

std::string S2Progress::LoadGhostText(std::int32_t levelId) const {
    return _store != nullptr ? _store->GetString(LevelKey(levelId, "Ghost")).value_or(std::string{})
                             : std::string{};
}

bool S2Progress::GhostsEnabled() const {
    return _store == nullptr || _store->GetInt(GhostsKey).value_or(1) == 1;
}

void S2Progress::SetGhostsEnabled(bool on) const {
    if (_store == nullptr)
        return;
    _store->SetInt(GhostsKey, on ? 1 : 0);
    _store->Save();
}

} // namespace game
