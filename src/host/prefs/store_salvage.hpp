// Copying what still reads out of a damaged preference file into a fresh one. Internal to the store.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

struct sqlite3;

namespace host {

struct SalvageReport {
    std::size_t kept = 0;              ///< rows copied into the fresh store
    std::vector<std::string> lostKeys; ///< keys found whose values could not be read or written
    bool unreadablePages = false;      ///< a part of the key index could not be walked at all
    bool readable = false;             ///< the damaged file opened as a store of ours at all
};

/// Reads every row of the damaged store `damaged` (opened read-only, never changed) that still reads and
/// writes it into `fresh`: numbers (the player's progress) in a first transaction, texts in a second,
/// so that one large damaged text cannot cost a star or a point.
SalvageReport SalvageStoreRows(const std::filesystem::path& damaged, sqlite3* fresh);

/// One line for the log: what was kept and what was lost.
std::string DescribeSalvage(const SalvageReport& report);

} // namespace host
