// The device's key-value preference store: integers, floats and strings under string keys, kept in one
// SQLite file that survives crashes and damage. The game's progress lives here.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace host {

/// How the store that Open handed back came about.
enum class PreferenceStoreState {
    Opened,    ///< the file was sound (or new) and is in use
    Recovered, ///< the file was damaged, was moved aside, and a fresh file is in use
    InMemory,  ///< no file could be used; values last until the store is destroyed and Save reports false
};

class PreferenceStore {
public:
    /// Receives one line (no trailing newline) per problem the store had to work around.
    using LogSink = std::function<void(std::string_view line)>;

    static constexpr std::string_view FileName = "preferences.db";

    /// Opens the store in `file`, creating the file and its folder when missing. Never fails: a damaged file
    /// is moved aside under "<name>.corrupt-YYYYMMDD-HHMMSS" (UTC) with its -wal/-shm and a fresh store is
    /// used; when no file can be used at all the store lives in memory. Each such event writes one line to
    /// `log` (stderr when empty).
    static PreferenceStore Open(const std::filesystem::path& file, LogSink log = {});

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

    /// A key holding a value of another type reads as absent.
    std::optional<std::int32_t> GetInt(std::string_view key) const;
    std::optional<float> GetFloat(std::string_view key) const;
    std::optional<std::string> GetString(std::string_view key) const;
    bool HasKey(std::string_view key) const;

    void DeleteKey(std::string_view key);
    void DeleteAll();

    /// Writes every change since the last successful Save in one transaction. Returns false when the changes
    /// did not reach the disk (disk error, or an in-memory store); they stay set and the next Save retries.
    bool Save();

    PreferenceStoreState State() const;
    bool HasUnsavedChanges() const;

private:
    struct Impl;
    explicit PreferenceStore(std::unique_ptr<Impl> impl);

    std::unique_ptr<Impl> _impl;
};

} // namespace host
