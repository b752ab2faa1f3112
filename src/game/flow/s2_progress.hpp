// The game's whole persistent state — unlocks, stars, best times, engineering points, paid milestones,
// the sound switch and each level's last design — kept in the device's preference store.
#pragma once

#include "game/domain/editable_blueprint.hpp"

#include <cstdint>
#include <optional>
#include <string_view>

namespace host {
class PreferenceStore;
}

namespace game {

/// A static facade over the preference store the app binds at start. Nothing is cached: every read goes to
/// the store and every recorded change is saved at once. While no store is bound, reads give the values of
/// a fresh install and writes do nothing. A value the store cannot read is never the ground for a write:
/// a record stays as stored until it can be read again.
class S2Progress {
public:
    static constexpr std::string_view UnlockKey = "S2.HighestUnlocked";
    static constexpr std::string_view SoundKey = "S2.Sound";
    static constexpr std::string_view EngineeringPointsKey = "S2.EngineeringPoints";

    /// Not owned; must outlive its binding. Null unbinds.
    static void Bind(host::PreferenceStore* store);
    static host::PreferenceStore* Bound() { return _store; }

    /// The highest level id the player may enter, at least 1.
    static std::int32_t HighestUnlocked();
    static bool IsUnlocked(std::int32_t levelId);

    /// On unless the player switched it off (only stored: the game plays no sound).
    static bool SoundEnabled();
    static void SetSoundEnabled(bool on);

    /// The best star count of a level, 0..3; 0 before the first finish.
    static std::int32_t Stars(std::int32_t levelId);
    /// The fastest successful run in seconds; 0 before the first finish.
    static float BestTime(std::int32_t levelId);

    static std::int32_t EngineeringPoints();
    /// Banks `points` when positive and returns the total after the call. The total stops at the largest
    /// 32-bit value instead of wrapping round.
    static std::int32_t AddEngineeringPoints(std::int32_t points);
    /// Pays `points` the first time `milestone` is reached on a level, ever; returns what was paid (0 on
    /// a repeat, and for points of 0 or less, which still mark the milestone as reached).
    static std::int32_t AwardMilestone(std::int32_t levelId, std::string_view milestone, std::int32_t points);

    /// Records a successful run with the cost star at 78 % of `budget`.
    static std::int32_t CompleteLevel(std::int32_t levelId, float elapsed, float cost, float budget,
                                      float targetTime);
    /// Records a successful run: keeps the best stars and time, unlocks the next level (never beyond the
    /// last). Returns this run's stars, 1..3: one for finishing, one within `targetTime` seconds, one at
    /// a cost of at most `threeStarCost`. `budget` plays no part in the grade.
    static std::int32_t CompleteLevel(std::int32_t levelId, float elapsed, float cost, float budget,
                                      float targetTime, float threeStarCost);

    /// Stores a level's design as its compact JSON text. Returns false, keeping the design stored before,
    /// when no store is bound or the design is one that its own text could not bring back.
    static bool SaveBlueprint(std::int32_t levelId, const EditableBlueprint& blueprint);
    /// The level's stored design, or nothing when there is none or its text is not a design (the text is
    /// left stored as it is).
    static std::optional<EditableBlueprint> LoadBlueprint(std::int32_t levelId);
    /// Whether some text is stored for the level's design, readable or not.
    static bool HasStoredBlueprint(std::int32_t levelId);
    /// Keeps the level's stored design text under "S2.Level.{0}.Blueprint.Unread" before a new design
    /// takes its place: a text this game cannot read (a newer game's, say) is never lost. False when
    /// there is nothing stored or no store.
    static bool SetAsideBlueprint(std::int32_t levelId);

private:
    static host::PreferenceStore* _store;
};

} // namespace game
