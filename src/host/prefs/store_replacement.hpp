// Replacing a damaged preference file so that a kill at any moment loses nothing: the damaged file stays
// where the next start finds it until a complete, synced replacement is ready beside it, and a ready
// replacement is always finished by the next start. Internal to the preference store.
#pragma once

#include "host/prefs/preference_store.hpp"
#include "host/prefs/store_salvage.hpp"

#include <filesystem>
#include <optional>
#include <string>

namespace host {

struct StoreReplacement {
    bool replaced = false;                        ///< the replacement is in place
    bool keptMainFile = false;                    ///< the file alone was sound: only its -wal/-shm were bad
    std::optional<std::filesystem::path> movedTo; ///< where the damaged file now lies
    SalvageReport salvage;
    std::string error; ///< one line, when not replaced
};

/// Only while holding the store's lock exclusively. Builds the replacement of the damaged `file` (the file
/// alone when its -wal or -shm is the damage, else every row the salvage finds that `check` accepts),
/// syncs it, and swaps it in. A half-made replacement an earlier kill left behind is discarded first.
StoreReplacement ReplaceDamagedStore(const std::filesystem::path& file, const PreferenceValueCheck& check);

/// A complete replacement that a kill left beside `file` before it was swapped in.
bool HasReadyReplacement(const std::filesystem::path& file);

/// Only while holding the store's lock exclusively: swaps the ready replacement in, moving whatever lies
/// at `file` aside first. Returns where that went (none when nothing was there), or sets `error`.
std::optional<std::filesystem::path> FinishReplacement(const std::filesystem::path& file, std::string& error,
                                                       bool& finished);

} // namespace host
