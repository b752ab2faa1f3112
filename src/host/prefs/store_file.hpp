// Opening the preference file: the soundness checks, the schema of a new file, a read-only view when the
// file cannot be written, and moving a damaged file out of the way. Internal to the preference store.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

struct sqlite3;

namespace host {

enum class StoreFileVerdict {
    Sound,       ///< checked, in WAL mode with synchronous=NORMAL, schema in place, writable
    ReadOnly,    ///< checked and readable, but the file or its folder cannot be written now
    Damaged,     ///< the file is not a sound store; moving it aside loses nothing that could be read
    Newer,       ///< a store of another version of the game: it must be left exactly as it is
    Unavailable, ///< the file cannot be used now (permissions, full disk, locked); it must be left alone
};

struct StoreFileOpening {
    sqlite3* db = nullptr; ///< owned by the caller when the verdict is Sound or ReadOnly, null otherwise
    StoreFileVerdict verdict = StoreFileVerdict::Unavailable;
    std::string reason; ///< one line, for the log, when not Sound
};

/// How long opening may wait for another game: at start a moment, on the frame path not at all.
enum class StoreFileWait { Patient, Never };

StoreFileOpening OpenStoreFile(const std::filesystem::path& file,
                               StoreFileWait wait = StoreFileWait::Patient);

/// A new, empty store at `file` (which must not exist) that commits with a rollback journal and full syncs,
/// so that it is whole on the disk once a commit returns; the salvage builds its replacement in it.
StoreFileOpening CreateReplacementFile(const std::filesystem::path& file);

/// Whether `file` read alone, without any -wal beside it, is a sound store of this version.
bool IsSoundStoreAlone(const std::filesystem::path& file);

/// Flushes a file, or a folder's entries (renames, new names), to the disk; false when that fails.
bool SyncToDisk(const std::filesystem::path& path);

/// Renames `file` and its -wal, -shm and -journal companions to "<name>.corrupt-YYYYMMDD-HHMMSS..." in the
/// same folder. All or nothing: on failure every rename already done is undone and `error` says why.
std::optional<std::filesystem::path> MoveStoreFileAside(const std::filesystem::path& file,
                                                        std::string& error);

/// Writes one value of the preferences table, as the store's saves and the salvage both do.
inline constexpr const char* UpsertSql =
    "INSERT OR REPLACE INTO preferences(key, kind, value) VALUES(?1, ?2, ?3)";

/// The file as an SQLite file: URI, percent-escaped so that '?', '#' or '%' in a folder name stay part of
/// the name.
std::string FileUri(const std::filesystem::path& file);

} // namespace host
