// The device's key-value preference store: integers, floats and strings under string keys in one SQLite
// file that survives crashes, damage and a second game on the same folder. The game's progress lives here.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace host {

/// How the store that Open handed back came about.
enum class PreferenceStoreState {
    Opened,    ///< the file was sound (or new) and is in use
    Recovered, ///< the file was damaged, was moved aside, and a fresh file holds what could be read of it
    ReadOnly,  ///< the file shows what is stored but cannot be written now; each Save tries again
    InMemory,  ///< no file could be used; values last until the store is destroyed and Save reports false
};

/// One stored value.
using PreferenceValue = std::variant<std::int32_t, float, std::string>;
/// Whether a value read back out of a damaged file is one the game can use: an unusable one is dropped
/// (and logged) instead of being loaded as if it were sound.
using PreferenceValueCheck = std::function<bool(std::string_view key, const PreferenceValue& value)>;

/// Whether the player's changes reach the disk now.
enum class PreferenceSaveStatus {
    Saving,         ///< every save so far reached the file
    HeldBack,       ///< the file is in use but the last save did not reach it (locked, full disk); retried
    ReadOnly,       ///< the file shows what it holds but cannot be written now; retried
    WaitingForFile, ///< no file could be read yet (held by another program, no folder); retried
    MemoryOnly,     ///< no file is used in this run: progress lasts until the game closes
};

/// A read that tells an absent key from a file that could not be read.
template <class T> struct PreferenceLookup {
    std::optional<T> value;  ///< the value, when one was read
    bool unreadable = false; ///< the file could not be read: the key may hold a value all the same

    bool Absent() const { return !value && !unreadable; }
};

class PreferenceStore;

/// What an Update's function sees: the store's values as they are at that moment, and the setters.
class PreferenceChange {
public:
    PreferenceLookup<std::int32_t> GetInt(std::string_view key);
    PreferenceLookup<float> GetFloat(std::string_view key);
    PreferenceLookup<std::string> GetString(std::string_view key);

    void SetInt(std::string_view key, std::int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);

private:
    friend class PreferenceStore;
    struct Target;
    explicit PreferenceChange(Target& target) : _target(target) {}
    Target& _target;
};

class PreferenceStore {
public:
    /// Receives one line (no trailing newline) per problem the store had to work around.
    using LogSink = std::function<void(std::string_view line)>;
    /// A read-modify-write of stored values; see Update.
    using ChangeFunction = std::function<void(PreferenceChange& change)>;

    static constexpr std::string_view FileName = "preferences.db";

    /// Opens the store in `file`, creating the file and its folder when missing. Never fails:
    /// - a damaged file is moved aside under "<name>.corrupt-YYYYMMDD-HHMMSS" (UTC) with its -wal/-shm,
    ///   and every value that still reads is copied into a fresh store — unless another game has the file
    ///   open, which leaves it untouched;
    /// - a file that cannot be written (read-only, full disk) is read as it is and saves are retried;
    /// - a store of another version of the game is left untouched and the store lives in memory, as it
    ///   does when no file can be used at all.
    /// Each such event writes one line to `log` (stderr when empty). A salvaged value that `check` refuses
    /// is dropped.
    static PreferenceStore Open(const std::filesystem::path& file, LogSink log = {},
                                PreferenceValueCheck check = {});

    /// A store that never touches the disk (tests, or a device without a data folder).
    static PreferenceStore OpenInMemory();

    PreferenceStore(PreferenceStore&& other) noexcept;
    PreferenceStore& operator=(PreferenceStore&& other) noexcept;
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;
    /// Unsaved values are dropped, exactly as if the process had stopped here.
    ~PreferenceStore();

    /// Setters take effect for reads at once; they reach the disk with the next successful Save.
    void SetInt(std::string_view key, std::int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    /// A key holding a value of another type reads as absent, and so does a key the file cannot give.
    std::optional<std::int32_t> GetInt(std::string_view key) const;
    std::optional<float> GetFloat(std::string_view key) const;
    std::optional<std::string> GetString(std::string_view key) const;
    bool HasKey(std::string_view key) const;

    /// As the Get functions, but a file that cannot be read says so instead of reading as absent.
    PreferenceLookup<std::int32_t> LookupInt(std::string_view key) const;
    PreferenceLookup<float> LookupFloat(std::string_view key) const;
    PreferenceLookup<std::string> LookupString(std::string_view key) const;

    void DeleteKey(std::string_view key);
    void DeleteAll();

    /// A read-modify-write that no other game on the same file can interleave with. `change` runs now
    /// against the values as they read, and its setters take effect for reads at once — unless one of its
    /// reads found the file unreadable, when nothing it set is shown. Each Save runs it again inside its
    /// write transaction against the values then stored, and writes what it sets there; a read that finds
    /// the file unreadable at that point fails the Save, which writes nothing and tries again next time.
    /// `change` must depend on nothing but its reads and what it captured.
    void Update(ChangeFunction change);

    /// Writes every change since the last successful Save in one transaction. Returns false when the changes
    /// did not reach the disk (locked, read-only, full or unreadable file, or an in-memory store); they stay
    /// set and the next Save retries.
    bool Save();
    /// What the game calls every frame: saves unsaved changes, but after a failed save not again until
    /// two seconds have passed. Never waits for another game's lock. True when nothing is left unsaved.
    bool SaveIfDue();
    /// At exit: tries again and again for at most `budget` until the changes are saved. True when they are.
    bool SaveWithin(std::chrono::milliseconds budget);

    /// Folds the store's write-ahead log back into the file when no other game is reading it, without
    /// waiting. Saves leave that to moments like this, so that a save on a frame never syncs the disk.
    void Checkpoint();

    PreferenceStoreState State() const;
    PreferenceSaveStatus SaveStatus() const;
    bool HasUnsavedChanges() const;

private:
    friend class PreferenceChange;
    struct Impl;
    explicit PreferenceStore(std::unique_ptr<Impl> impl);

    std::unique_ptr<Impl> _impl;
};

} // namespace host
