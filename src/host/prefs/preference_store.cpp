// The preference store: changes wait in memory, kept as asked for, until Save replays them in one write
// transaction, so a crash loses only unsaved changes and a second game's saves are never overwritten.
#include "host/prefs/preference_store.hpp"

#include "host/prefs/sqlite_handles.hpp"
#include "host/prefs/store_file.hpp"
#include "host/prefs/store_lock.hpp"
#include "host/prefs/store_replacement.hpp"
#include "host/prefs/store_salvage.hpp"

#include <algorithm>
#include <bit>
#include <cassert>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <limits>
#include <map>
#include <sqlite3.h>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

namespace host {

namespace {

using Clock = std::chrono::steady_clock;

// A store that cannot be written is tried again this often at most, however often the game saves: each try
// opens the file anew.
constexpr auto ReopenInterval = std::chrono::seconds(2);
// Games starting together on a damaged file wait this long at most for the one that replaces it.
constexpr auto ReplacementWait = std::chrono::seconds(4);
constexpr auto ReplacementPause = std::chrono::milliseconds(20);
// A read that meets a lock tries again this often, within a millisecond in all.
constexpr int ReadBusyAttempts = 10;
constexpr auto ReadBusyPause = std::chrono::microseconds(100);

// The kind column, so that a float and an integer of equal value stay apart.
enum Kind : int { KindInt = 0, KindFloat = 1, KindString = 2 };

using Value = PreferenceValue;

// Leaves a cached statement ready for its next use whichever way the caller returns.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : _statement(statement) {}
    ~StatementUse() {
        sqlite3_reset(_statement);
        sqlite3_clear_bindings(_statement);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

    sqlite3_stmt* get() const { return _statement; }

private:
    sqlite3_stmt* _statement;
};

int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    // An empty view may carry a null pointer, which SQLite would store as NULL instead of "".
    const char* data = text.data() != nullptr ? text.data() : "";
    return sqlite3_bind_text64(statement, index, data, text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

int BindValue(sqlite3_stmt* statement, int kindIndex, int valueIndex, const Value& value) {
    if (const auto* integer = std::get_if<std::int32_t>(&value)) {
        sqlite3_bind_int(statement, kindIndex, KindInt);
        return sqlite3_bind_int(statement, valueIndex, *integer);
    }
    if (const auto* real = std::get_if<float>(&value)) {
        sqlite3_bind_int(statement, kindIndex, KindFloat);
        // SQLite turns a NaN into NULL; its bit pattern keeps it exact. Every other float is exact as a
        // double.
        if (std::isnan(*real))
            return sqlite3_bind_int64(statement, valueIndex, std::bit_cast<std::uint32_t>(*real));
        return sqlite3_bind_double(statement, valueIndex, static_cast<double>(*real));
    }
    sqlite3_bind_int(statement, kindIndex, KindString);
    return BindText(statement, valueIndex, std::get<std::string>(value));
}

// A row that does not hold what its kind says (edited by hand, say) reads as absent.
std::optional<Value> ReadValue(sqlite3_stmt* statement, int kindIndex, int valueIndex) {
    int kind = sqlite3_column_int(statement, kindIndex);
    int type = sqlite3_column_type(statement, valueIndex);
    if (kind == KindInt && type == SQLITE_INTEGER) {
        sqlite3_int64 stored = sqlite3_column_int64(statement, valueIndex);
        if (stored < std::numeric_limits<std::int32_t>::min() ||
            stored > std::numeric_limits<std::int32_t>::max()) {
            return std::nullopt;
        }
        return Value(static_cast<std::int32_t>(stored));
    }
    if (kind == KindFloat && type == SQLITE_FLOAT)
        return Value(static_cast<float>(sqlite3_column_double(statement, valueIndex)));
    if (kind == KindFloat && type == SQLITE_INTEGER) {
        sqlite3_int64 bits = sqlite3_column_int64(statement, valueIndex);
        if (bits < 0 || bits > std::numeric_limits<std::uint32_t>::max())
            return std::nullopt;
        return Value(std::bit_cast<float>(static_cast<std::uint32_t>(bits)));
    }
    if (kind == KindString && type == SQLITE_TEXT) {
        const auto* text = static_cast<const char*>(sqlite3_column_blob(statement, valueIndex));
        int bytes = sqlite3_column_bytes(statement, valueIndex);
        return Value(std::string(text != nullptr ? text : "", static_cast<std::size_t>(bytes)));
    }
    return std::nullopt;
}

void WriteToStderr(std::string_view line) {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

/// A read: a value, an absent key, or a file that could not be read.
using Read = PreferenceLookup<Value>;

/// Values set over what lies below: a key maps to its new value, or to none when it was deleted;
/// `cleared` hides everything below.
struct Layer {
    std::map<std::string, std::optional<Value>, std::less<>> values;
    bool cleared = false;

    bool Empty() const { return values.empty() && !cleared; }
    /// Null when this layer does not decide the key.
    const std::optional<Value>* Find(std::string_view key) const {
        auto it = values.find(key);
        return it != values.end() ? &it->second : nullptr;
    }
};

/// One change as it was asked for, kept until a save writes it.
struct JournalEntry {
    enum class Kind { Set, Clear, Update } kind = Kind::Set;
    std::string key;
    std::optional<Value> value;
    PreferenceStore::ChangeFunction update;
};

template <class T> PreferenceLookup<T> As(Read read) {
    PreferenceLookup<T> lookup;
    lookup.unreadable = read.unreadable;
    if (read.value && std::holds_alternative<T>(*read.value))
        lookup.value = std::get<T>(std::move(*read.value));
    return lookup;
}

} // namespace

struct PreferenceStore::Impl {
    // Declared first so it closes last, after every statement is finalized.
    Connection db;
    Statement select;
    Statement upsert;
    Statement remove;
    Statement removeAll;
    Statement begin;
    Statement commit;
    Statement rollback;

    // What reads see over the file until the next successful save.
    Layer pending;
    // What the next save replays; empty for a store that can never reach a file.
    std::vector<JournalEntry> journal;
    bool keepJournal = false;
    PreferenceStoreState state = PreferenceStoreState::InMemory;
    std::filesystem::path file;
    LogSink log;
    std::optional<StoreLock> lock;
    PreferenceValueCheck check;
    // The file could not be written at start (read-only, locked, full): saves try to open it again, once
    // per ReopenInterval.
    bool retryOpen = false;
    bool saveFailing = false;
    std::optional<Clock::time_point> lastReopen;
    std::optional<Clock::time_point> lastFailedSave;
    // The first of the saves failing since the last one that reached the file.
    std::optional<Clock::time_point> failingSince;

    void CloseFile() {
        for (Statement* statement : {&select, &upsert, &remove, &removeAll, &begin, &commit, &rollback})
            statement->reset();
        db.reset();
    }

    void Log(const std::string& line) const { log ? log(line) : WriteToStderr(line); }

    bool Prepare(const char* sql, Statement& statement) {
        sqlite3_stmt* raw = nullptr;
        int rc = sqlite3_prepare_v3(db.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
        statement.reset(raw);
        return rc == SQLITE_OK;
    }

    bool PrepareAll() {
        return Prepare("SELECT kind, value FROM preferences WHERE key = ?1", select) &&
               Prepare(UpsertSql, upsert) && Prepare("DELETE FROM preferences WHERE key = ?1", remove) &&
               Prepare("DELETE FROM preferences", removeAll) && Prepare("BEGIN IMMEDIATE", begin) &&
               Prepare("COMMIT", commit) && Prepare("ROLLBACK", rollback);
    }

    bool Adopt(sqlite3* opened) {
        CloseFile();
        db.reset(opened);
        // The frame never waits for another game's write lock: a busy save fails at once and is retried.
        sqlite3_busy_timeout(db.get(), 0);
        // Nor for the disk: a commit never runs the checkpoint that syncs it; Checkpoint does, between
        // scenes and at exit.
        sqlite3_wal_autocheckpoint(db.get(), 0);
        if (PrepareAll())
            return true;
        CloseFile();
        return false;
    }

    Read ReadStored(std::string_view key) const {
        if (!db)
            return {};
        StatementUse use(select.get());
        if (BindText(use.get(), 1, key) != SQLITE_OK)
            return {std::nullopt, true};
        int rc = sqlite3_step(use.get());
        // A read meets a lock only while another game rebuilds the log's index as it opens, which takes
        // a moment: a few short tries, never the long wait a busy timeout would be.
        for (int attempt = 0; (rc & 0xff) == SQLITE_BUSY && attempt < ReadBusyAttempts; ++attempt) {
            sqlite3_reset(use.get());
            std::this_thread::sleep_for(ReadBusyPause);
            rc = sqlite3_step(use.get());
        }
        if (rc == SQLITE_DONE)
            return {};
        if (rc != SQLITE_ROW)
            return {std::nullopt, true};
        return {ReadValue(use.get(), 0, 1), false};
    }

    // What a read sees: `top` first, then (when given) `middle`, then the file.
    Read Look(std::string_view key, const Layer& top, const Layer* middle) const {
        for (const Layer* layer : {&top, middle}) {
            if (layer == nullptr)
                continue;
            if (const std::optional<Value>* value = layer->Find(key))
                return {*value, false};
            if (layer->cleared)
                return {};
        }
        return ReadStored(key);
    }

    Read Lookup(std::string_view key) const { return Look(key, pending, nullptr); }

    void Record(JournalEntry entry) {
        if (!keepJournal)
            return;
        if (entry.kind == JournalEntry::Kind::Set) {
            // A later value of a key replaces an earlier one, as long as no update in between may read it:
            // a design saved at every edit keeps one entry, not thousands.
            for (auto it = journal.rbegin(); it != journal.rend() && it->kind == JournalEntry::Kind::Set;
                 ++it) {
                if (it->key == entry.key) {
                    journal.erase(std::next(it).base());
                    break;
                }
            }
        } else if (entry.kind == JournalEntry::Kind::Clear) {
            journal.clear();
        }
        journal.push_back(std::move(entry));
    }

    void Set(std::string_view key, std::optional<Value> value) {
        pending.values.insert_or_assign(std::string(key), value);
        Record({JournalEntry::Kind::Set, std::string(key), std::move(value), {}});
    }

    static bool Run(sqlite3_stmt* statement) {
        StatementUse use(statement);
        return sqlite3_step(use.get()) == SQLITE_DONE;
    }

    bool WriteLayer(const Layer& layer) {
        if (layer.cleared && !Run(removeAll.get()))
            return false;
        for (const auto& [key, value] : layer.values) {
            StatementUse use(value ? upsert.get() : remove.get());
            if (BindText(use.get(), 1, key) != SQLITE_OK)
                return false;
            if (value && BindValue(use.get(), 2, 3, *value) != SQLITE_OK)
                return false;
            if (sqlite3_step(use.get()) != SQLITE_DONE)
                return false;
        }
        return true;
    }

    // Inside the write transaction: every change again, in order, over what is stored now.
    bool Replay(std::string& reason);

    // What reads show once a file can be read again: the file with every change of this run applied
    // over it by its own rules (an update adds to what is stored instead of replacing it).
    void RebuildPending();

    bool TryReopen(bool throttled) {
        if (!retryOpen)
            return false;
        const Clock::time_point now = Clock::now();
        if (throttled && lastReopen && now - *lastReopen < ReopenInterval)
            return false;
        lastReopen = now;
        // The folder may have become available since (a drive mounted, permissions mended).
        std::error_code error;
        if (file.has_parent_path())
            std::filesystem::create_directories(file.parent_path(), error);
        if (!lock || !lock->Usable())
            lock.emplace(file);
        StoreFileOpening opening = OpenStoreFile(file, StoreFileWait::Never);
        if (opening.verdict == StoreFileVerdict::Sound) {
            if (Adopt(opening.db)) {
                state = PreferenceStoreState::Opened;
                retryOpen = false;
                RebuildPending();
                return true;
            }
            return false;
        }
        if (opening.verdict == StoreFileVerdict::ReadOnly) {
            // A store that started in memory may at least show what is stored from now on.
            if (!db && Adopt(opening.db)) {
                state = PreferenceStoreState::ReadOnly;
                RebuildPending();
            } else if (opening.db != nullptr) {
                sqlite3_close_v2(opening.db);
            }
        }
        return false;
    }

    bool Save(bool throttled = true) {
        if (state == PreferenceStoreState::ReadOnly || !db) {
            if (!TryReopen(throttled)) {
                if (retryOpen && !saveFailing && !journal.empty()) {
                    Log("preferences: cannot write " + file.string() +
                        " yet; changes are kept and saving will be retried");
                    saveFailing = true;
                }
                return false;
            }
        }
        if (journal.empty()) {
            pending = {};
            return true;
        }
        std::string reason;
        // Plain values need no replay: the pending ones are exactly what it would write.
        const bool plain = std::none_of(journal.begin(), journal.end(), [](const JournalEntry& entry) {
            return entry.kind == JournalEntry::Kind::Update;
        });
        bool written =
            Run(begin.get()) && (plain ? WriteLayer(pending) : Replay(reason)) && Run(commit.get());
        if (!written) {
            if (reason.empty())
                reason = sqlite3_errmsg(db.get());
            const int failure = sqlite3_extended_errcode(db.get());
            // A failed COMMIT (busy, full disk) leaves the transaction open; the journal is the truth.
            if (sqlite3_get_autocommit(db.get()) == 0)
                Run(rollback.get());
            // Another game saving at this moment is no failure worth a line: the next save retries.
            const bool busy = (failure & 0xff) == SQLITE_BUSY;
            // Once per run of failures: the game saves often and one line tells the whole story.
            if (!saveFailing && !busy) {
                Log("preferences: cannot save to " + file.string() + " (" + reason +
                    "); changes are kept and saving will be retried");
            }
            saveFailing = saveFailing || !busy;
            lastFailedSave = Clock::now();
            if (!failingSince)
                failingSince = lastFailedSave;
            return false;
        }
        journal.clear();
        pending = {};
        saveFailing = false;
        lastFailedSave.reset();
        failingSince.reset();
        return true;
    }
};

struct PreferenceChange::Target {
    const PreferenceStore::Impl& impl;
    Layer& writes;
    const Layer* below; ///< the pending values when the change runs at once; none when replayed
    bool unreadable = false;

    Read Lookup(std::string_view key) {
        Read read = impl.Look(key, writes, below);
        unreadable = unreadable || read.unreadable;
        return read;
    }
};

void PreferenceStore::Impl::RebuildPending() {
    Layer writes;
    for (const JournalEntry& entry : journal) {
        if (entry.kind == JournalEntry::Kind::Set) {
            writes.values.insert_or_assign(entry.key, entry.value);
        } else if (entry.kind == JournalEntry::Kind::Clear) {
            writes = {};
            writes.cleared = true;
        } else {
            PreferenceChange::Target target{*this, writes, nullptr};
            PreferenceChange change(target);
            entry.update(change);
            if (target.unreadable)
                return; // keep showing what was shown until the file reads whole
        }
    }
    pending = std::move(writes);
}

bool PreferenceStore::Impl::Replay(std::string& reason) {
    Layer writes;
    for (const JournalEntry& entry : journal) {
        if (entry.kind == JournalEntry::Kind::Set) {
            writes.values.insert_or_assign(entry.key, entry.value);
        } else if (entry.kind == JournalEntry::Kind::Clear) {
            writes = {};
            writes.cleared = true;
        } else {
            PreferenceChange::Target target{*this, writes, nullptr};
            PreferenceChange change(target);
            entry.update(change);
            if (target.unreadable) {
                // What it would write rests on a value that could not be read: write nothing now.
                reason = "a stored value cannot be read";
                return false;
            }
        }
    }
    return WriteLayer(writes);
}

PreferenceLookup<std::int32_t> PreferenceChange::GetInt(std::string_view key) {
    return As<std::int32_t>(_target.Lookup(key));
}

PreferenceLookup<float> PreferenceChange::GetFloat(std::string_view key) {
    return As<float>(_target.Lookup(key));
}

PreferenceLookup<std::string> PreferenceChange::GetString(std::string_view key) {
    return As<std::string>(_target.Lookup(key));
}

void PreferenceChange::SetInt(std::string_view key, std::int32_t value) {
    _target.writes.values.insert_or_assign(std::string(key), Value(value));
}

void PreferenceChange::SetFloat(std::string_view key, float value) {
    _target.writes.values.insert_or_assign(std::string(key), Value(value));
}

void PreferenceChange::SetString(std::string_view key, std::string_view value) {
    _target.writes.values.insert_or_assign(std::string(key), Value(std::string(value)));
}

void PreferenceChange::DeleteKey(std::string_view key) {
    _target.writes.values.insert_or_assign(std::string(key), std::nullopt);
}

PreferenceStore::PreferenceStore(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}
PreferenceStore::PreferenceStore(PreferenceStore&& other) noexcept = default;
PreferenceStore& PreferenceStore::operator=(PreferenceStore&& other) noexcept = default;
PreferenceStore::~PreferenceStore() = default;

PreferenceStore PreferenceStore::Open(const std::filesystem::path& file, LogSink log,
                                      PreferenceValueCheck check) {
    auto impl = std::make_unique<Impl>();
    impl->file = file;
    impl->log = std::move(log);
    impl->check = std::move(check);
    impl->keepJournal = true;

    auto fallBack = [&impl](const std::string& why, bool retry) {
        impl->Log("preferences: " + why +
                  (retry ? "; progress is kept in memory and saving will be retried"
                         : "; using an in-memory store, progress will not be kept"));
        impl->state = PreferenceStoreState::InMemory;
        impl->retryOpen = retry;
        impl->keepJournal = retry;
        // That line already says saves will fail for a while.
        impl->saveFailing = retry;
        impl->lastReopen = Clock::now();
        return PreferenceStore(std::move(impl));
    };

    std::error_code error;
    if (file.has_parent_path())
        std::filesystem::create_directories(file.parent_path(), error);
    impl->lock.emplace(file);

    const Clock::time_point deadline = Clock::now() + ReplacementWait;
    std::string finished;
    for (;;) {
        // While another game replaces the file there is a moment with no file at its name: opening then
        // would make an empty store. So the file is only opened under the shared lock.
        if (impl->lock->Usable() && !impl->lock->Shared()) {
            if (Clock::now() >= deadline)
                return fallBack(file.string() + " is being replaced by another game", true);
            impl->lock->Share();
            continue;
        }
        // A replacement that an interrupted game made whole is finished before anything reads the file.
        if (HasReadyReplacement(file) && impl->lock->TryExclusive()) {
            std::string finishError;
            bool done = false;
            const std::optional<std::filesystem::path> aside = FinishReplacement(file, finishError, done);
            impl->lock->Share();
            if (done) {
                finished = "; finished replacing a damaged store" +
                           (aside ? " (moved to " + aside->filename().string() + ")" : std::string());
            }
        }
        if (HasReadyReplacement(file)) {
            if (Clock::now() < deadline) {
                std::this_thread::sleep_for(ReplacementPause);
                continue;
            }
            return fallBack(file.string() + " is being replaced by another game", true);
        }
        if (!finished.empty()) {
            impl->Log("preferences: " + file.string() + finished.substr(1));
            finished.clear();
        }

        StoreFileOpening opening = OpenStoreFile(file);
        switch (opening.verdict) {
        case StoreFileVerdict::Unavailable:
            return fallBack("cannot use " + file.string() + " (" + opening.reason + ")", true);
        case StoreFileVerdict::Newer:
            return fallBack(file.string() + " was " + opening.reason + "; it was left untouched", false);
        case StoreFileVerdict::Sound:
            if (!impl->Adopt(opening.db))
                return fallBack("cannot use " + file.string() + " (statements failed to prepare)", false);
            impl->state = PreferenceStoreState::Opened;
            return PreferenceStore(std::move(impl));
        case StoreFileVerdict::ReadOnly:
            if (!impl->Adopt(opening.db))
                return fallBack("cannot use " + file.string() + " (statements failed to prepare)", true);
            impl->Log("preferences: cannot write " + file.string() + " (" + opening.reason +
                      "); showing what it holds, changes are kept and saving will be retried");
            impl->state = PreferenceStoreState::ReadOnly;
            impl->retryOpen = true;
            impl->saveFailing = true;
            impl->lastReopen = Clock::now();
            return PreferenceStore(std::move(impl));
        case StoreFileVerdict::Damaged:
            break;
        }

        // A game that found the file damaged has nothing open, so it holds no lock while it waits: of games
        // starting together on one damaged file, one replaces it and the others open its result. A game
        // that has the file open keeps its shared lock, and the file is then left as it is.
        if (!impl->lock->Usable()) {
            return fallBack(
                file.string() + " is damaged (" + opening.reason +
                    ") and its folder takes no lock file, so it cannot be replaced safely; it was left "
                    "untouched",
                true);
        }
        impl->lock->Release();
        if (impl->lock->TryExclusive()) {
            // Another game may have put a replacement in place just before.
            StoreFileOpening again = OpenStoreFile(file);
            if (again.verdict != StoreFileVerdict::Damaged) {
                if (again.db != nullptr)
                    sqlite3_close_v2(again.db);
                impl->lock->Share();
                continue;
            }
            const StoreReplacement replacement = ReplaceDamagedStore(file, impl->check);
            impl->lock->Share();
            if (!replacement.replaced) {
                return fallBack(file.string() + " is damaged (" + opening.reason +
                                    ") and could not be replaced (" + replacement.error +
                                    "); it was left untouched",
                                false);
            }
            StoreFileOpening fresh = OpenStoreFile(file);
            if (fresh.verdict != StoreFileVerdict::Sound || !impl->Adopt(fresh.db)) {
                if (fresh.verdict == StoreFileVerdict::ReadOnly)
                    sqlite3_close_v2(fresh.db);
                return fallBack(file.string() + " was damaged (" + opening.reason +
                                    ") and replaced, but the " + "replacement cannot be opened (" +
                                    fresh.reason + ")",
                                true);
            }
            const std::string aside = replacement.movedTo
                                          ? "moved it to " + replacement.movedTo->filename().string()
                                          : "replaced it";
            impl->Log("preferences: " + file.string() + " was damaged (" + opening.reason + "); " + aside +
                      (replacement.keptMainFile
                           ? " and kept the file itself, which was sound: only its -wal/-shm "
                             "were bad"
                           : " and started a fresh store: " + DescribeSalvage(replacement.salvage)));
            impl->state = PreferenceStoreState::Recovered;
            return PreferenceStore(std::move(impl));
        }
        if (Clock::now() >= deadline) {
            impl->lock->Share();
            return fallBack(file.string() + " is damaged (" + opening.reason +
                                ") but may be open in another game; it was left untouched",
                            true);
        }
        std::this_thread::sleep_for(ReplacementPause);
        impl->lock->Share();
    }
}

PreferenceStore PreferenceStore::OpenInMemory() {
    return PreferenceStore(std::make_unique<Impl>());
}

void PreferenceStore::SetInt(std::string_view key, std::int32_t value) {
    assert(_impl);
    _impl->Set(key, Value(value));
}

void PreferenceStore::SetFloat(std::string_view key, float value) {
    assert(_impl);
    _impl->Set(key, Value(value));
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    assert(_impl);
    _impl->Set(key, Value(std::string(value)));
}

std::optional<std::int32_t> PreferenceStore::GetInt(std::string_view key) const {
    return LookupInt(key).value;
}

std::optional<float> PreferenceStore::GetFloat(std::string_view key) const {
    return LookupFloat(key).value;
}

std::optional<std::string> PreferenceStore::GetString(std::string_view key) const {
    return LookupString(key).value;
}

PreferenceLookup<std::int32_t> PreferenceStore::LookupInt(std::string_view key) const {
    assert(_impl);
    return As<std::int32_t>(_impl->Lookup(key));
}

PreferenceLookup<float> PreferenceStore::LookupFloat(std::string_view key) const {
    assert(_impl);
    return As<float>(_impl->Lookup(key));
}

PreferenceLookup<std::string> PreferenceStore::LookupString(std::string_view key) const {
    assert(_impl);
    return As<std::string>(_impl->Lookup(key));
}

bool PreferenceStore::HasKey(std::string_view key) const {
    assert(_impl);
    return _impl->Lookup(key).value.has_value();
}

void PreferenceStore::DeleteKey(std::string_view key) {
    assert(_impl);
    _impl->Set(key, std::nullopt);
}

void PreferenceStore::DeleteAll() {
    assert(_impl);
    _impl->pending = {};
    _impl->pending.cleared = true;
    _impl->Record({JournalEntry::Kind::Clear, {}, {}, {}});
}

void PreferenceStore::Update(ChangeFunction change) {
    assert(_impl && change);
    Layer writes;
    PreferenceChange::Target target{*_impl, writes, &_impl->pending};
    PreferenceChange view(target);
    change(view);
    // Values resting on a read that failed are not shown; the save decides them from what it can read.
    if (!target.unreadable)
        for (auto& [key, value] : writes.values)
            _impl->pending.values.insert_or_assign(key, std::move(value));
    _impl->Record({JournalEntry::Kind::Update, {}, {}, std::move(change)});
}

bool PreferenceStore::Save() {
    assert(_impl);
    return _impl->Save();
}

bool PreferenceStore::SaveIfDue() {
    assert(_impl);
    if (!HasUnsavedChanges() || !_impl->keepJournal)
        return !HasUnsavedChanges();
    if (_impl->lastFailedSave && Clock::now() - *_impl->lastFailedSave < ReopenInterval)
        return false;
    return _impl->Save();
}

bool PreferenceStore::SaveWithin(std::chrono::milliseconds budget) {
    assert(_impl);
    const Clock::time_point deadline = Clock::now() + budget;
    for (;;) {
        if (!HasUnsavedChanges() || !_impl->keepJournal)
            return !HasUnsavedChanges();
        if (_impl->Save(false))
            return true;
        if (Clock::now() + std::chrono::milliseconds(50) > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

void PreferenceStore::Checkpoint() {
    assert(_impl);
    if (_impl->db && _impl->state != PreferenceStoreState::ReadOnly)
        sqlite3_wal_checkpoint_v2(_impl->db.get(), "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

PreferenceSaveStatus PreferenceStore::SaveStatus() const {
    assert(_impl);
    const Impl& impl = *_impl;
    if (!impl.keepJournal)
        return PreferenceSaveStatus::MemoryOnly;
    if (!impl.db)
        return PreferenceSaveStatus::WaitingForFile;
    if (impl.state == PreferenceStoreState::ReadOnly)
        return PreferenceSaveStatus::ReadOnly;
    // Another game's lock for a moment is normal; held for longer, the player's progress is waiting.
    const bool heldLong = impl.failingSince && Clock::now() - *impl.failingSince >= ReopenInterval;
    return impl.saveFailing || heldLong ? PreferenceSaveStatus::HeldBack : PreferenceSaveStatus::Saving;
}

PreferenceStoreState PreferenceStore::State() const {
    assert(_impl);
    return _impl->state;
}

bool PreferenceStore::HasUnsavedChanges() const {
    assert(_impl);
    return !_impl->pending.Empty() || !_impl->journal.empty();
}

} // namespace host
