// Copying what still reads out of a damaged preference file into a fresh one. Internal to the store.
#pragma once

#include "host/prefs/preference_store.hpp"

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

struct sqlite3;

namespace host {

struct SalvageReport {
    std::size_t kept = 0;                 ///< rows copied into the fresh store
    std::vector<std::string> droppedKeys; ///< rows found whose values the game could not use
    std::size_t orphanRows = 0;           ///< of the kept rows, those found on pages no index led to
    bool readable = false;                ///< the damaged file opened as an SQLite file at all
    bool written = false;                 ///< the kept rows are committed in the fresh store
};

/// Reads every row of the damaged store `damaged` (opened read-only, never changed) that still lies whole on
/// a leaf page, whatever the index pages above it say, and writes the ones `check` accepts (every row when
/// `check` is empty) into `fresh` in one transaction.
SalvageReport SalvageStoreRows(const std::filesystem::path& damaged, sqlite3* fresh,
                               const PreferenceValueCheck& check);

/// One line for the log: what was kept and what was dropped.
std::string DescribeSalvage(const SalvageReport& report);

} // namespace host
