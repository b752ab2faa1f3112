// The game's whole persistent state — unlocks, stars, best times, engineering points, paid milestones,
// the sound switch and each level's last design — kept in the device's preference store.
#pragma once

#include "game/domain/editable_blueprint.hpp"
#include "game/ghost/ghost_run.hpp"
#include "host/prefs/preference_store.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace game {

/// The game's view of the progress in a preference store: the runtime owns the store and hands it to
/// every scene, which reads it through this facade. Nothing is cached: every read goes to
/// the store and every recorded change is saved at once. Without a store, reads give the values of
/// a fresh install and writes do nothing. A value the store cannot read is never the ground for a write:
/// a record stays as stored until it can be read again.
class S2Progress {
public:
    static constexpr std::string_view UnlockKey = "S2.HighestUnlocked";
    static constexpr std::string_view SoundKey = "S2.Sound";
    static constexpr std::string_view EngineeringPointsKey = "S2.EngineeringPoints";
    /// 1 (or absent): the best run's ghost drives beside a test run; any other value: it does not.
    static constexpr std::string_view GhostsKey = "S2.Ghosts";

    /// A view onto `store`, which is not owned and must outlive the view; without a store it is a fresh
    /// install that keeps nothing.
    S2Progress() = default;
    explicit S2Progress(host::PreferenceStore* store) : _store(store) {}
    host::PreferenceStore* Store() const { return _store; }

    /// Whether recorded progress reaches the device now; memory only while no store is bound.
    host::PreferenceSaveStatus SaveStatus() const;

    /// The highest level id the player may enter, at least 1.
    std::int32_t HighestUnlocked() const;
    bool IsUnlocked(std::int32_t levelId) const;

    /// On unless the player switched it off; the game's sound follows it from the next frame on.
    bool SoundEnabled() const;
    void SetSoundEnabled(bool on) const;

    /// The best star count of a level, 0..3; 0 before the first finish.
    std::int32_t Stars(std::int32_t levelId) const;
    /// The fastest successful run in seconds; 0 before the first finish.
    float BestTime(std::int32_t levelId) const;

    std::int32_t EngineeringPoints() const;
    /// Banks `points` when positive and returns the total after the call. The total stops at the largest
    /// 32-bit value instead of wrapping round.
    std::int32_t AddEngineeringPoints(std::int32_t points) const;
    /// Pays `points` the first time `milestone` is reached on a level, ever; returns what was paid (0 on
    /// a repeat, and for points of 0 or less, which still mark the milestone as reached).
    std::int32_t AwardMilestone(std::int32_t levelId, std::string_view milestone, std::int32_t points) const;

    /// Records a successful run with the cost star at 78 % of `budget`.
    std::int32_t CompleteLevel(std::int32_t levelId, float elapsed, float cost, float budget,
                               float targetTime) const;
    /// Records a successful run: keeps the best stars and time, unlocks the next level (never beyond the
    /// last). Returns this run's stars, 1..3: one for finishing, one within `targetTime` seconds, one at
    /// a cost of at most `threeStarCost`. `budget` plays no part in the grade.
    std::int32_t CompleteLevel(std::int32_t levelId, float elapsed, float cost, float budget,
                               float targetTime, float threeStarCost) const;
    /// The same, banking the run's `runPoints` (when positive) in the same save, so a win reaches the disk
    /// whole or not at all; when the run sets the level's best time it also stores `ghostText`
    /// (GhostCodec::ToText of the run's ghost) as the level's ghost under "S2.Level.{0}.Ghost", and an empty
    /// text then removes the ghost of the slower run before. A slower run leaves the ghost alone.
    std::int32_t CompleteLevel(std::int32_t levelId, float elapsed, float cost, float budget,
                               float targetTime, float threeStarCost, std::int32_t runPoints,
                               std::string_view ghostText = {}) const;

    /// Stores a level's design as its compact JSON text. Returns false, keeping the design stored before,
    /// without a store or when the design is one that its own text could not bring back.
    bool SaveBlueprint(std::int32_t levelId, const EditableBlueprint& blueprint) const;
    /// The level's stored design, or nothing when there is none or its text is not a design (the text is
    /// left stored as it is).
    std::optional<EditableBlueprint> LoadBlueprint(std::int32_t levelId) const;
    /// Whether some text is stored for the level's design, readable or not.
    bool HasStoredBlueprint(std::int32_t levelId) const;
    /// Keeps the level's stored design text under "S2.Level.{0}.Blueprint.Unread" before a new design
    /// takes its place: a text this game cannot read (a newer game's, say) is never lost. False when
    /// there is nothing stored or no store.
    bool SetAsideBlueprint(std::int32_t levelId) const;

    /// Whether a value read back out of a damaged store is one the game can use under its key: stars
    /// 0..3, a finite best time of at least 0, a point total of at least 0, a milestone flag of 0 or 1, a
    /// design text that reads as a design, each of its own type. Keys of no such kind pass.
    static bool IsUsableStoredValue(std::string_view key, const host::PreferenceValue& value);

    /// The ghost of the level's best run, or nothing when there is none or it cannot be read (an
    /// unreadable ghost touches nothing else of the level's record).
    std::optional<GhostRun> LoadGhost(std::int32_t levelId) const;
    /// The stored ghost's text as it is, empty when there is none.
    std::string LoadGhostText(std::int32_t levelId) const;
    /// The settings switch for ghosts; on unless the player switched it off.
    bool GhostsEnabled() const;
    void SetGhostsEnabled(bool on) const;

private:
    host::PreferenceStore* _store = nullptr;
};

} // namespace game
