// The preference store: changes wait in memory until Save writes them in one transaction, so a crash
// before a save loses only what was not yet saved and never damages what was.
#include "host/prefs/preference_store.hpp"

#include "host/prefs/store_file.hpp"

#include <bit>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <limits>
#include <map>
#include <sqlite3.h>
#include <utility>
#include <variant>

namespace host {

namespace {

struct ConnectionCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Connection = std::unique_ptr<sqlite3, ConnectionCloser>;

struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// The kind column, so that a float and an integer of equal value stay apart.
enum Kind : int { KindInt = 0, KindFloat = 1, KindString = 2 };

using Value = std::variant<std::int32_t, float, std::string>;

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
        if (std::isnan(*real)) {
            return sqlite3_bind_int64(statement, valueIndex, std::bit_cast<std::uint32_t>(*real));
        }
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
    if (kind == KindFloat && type == SQLITE_FLOAT) {
        return Value(static_cast<float>(sqlite3_column_double(statement, valueIndex)));
    }
    if (kind == KindFloat && type == SQLITE_INTEGER) {
        sqlite3_int64 bits = sqlite3_column_int64(statement, valueIndex);
        if (bits < 0 || bits > std::numeric_limits<std::uint32_t>::max()) {
            return std::nullopt;
        }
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

    // A key maps to its new value, or to none when it was deleted since the last save.
    std::map<std::string, std::optional<Value>, std::less<>> pending;
    // DeleteAll since the last save: stored rows no longer count and are removed by the next save.
    bool clearStored = false;
    PreferenceStoreState state = PreferenceStoreState::InMemory;
    std::filesystem::path file;
    LogSink log;
    bool saveFailing = false;

    void CloseFile() {
        for (Statement* statement : {&select, &upsert, &remove, &removeAll, &begin, &commit, &rollback}) {
            statement->reset();
        }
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
               Prepare("INSERT OR REPLACE INTO preferences(key, kind, value) VALUES(?1, ?2, ?3)", upsert) &&
               Prepare("DELETE FROM preferences WHERE key = ?1", remove) &&
               Prepare("DELETE FROM preferences", removeAll) && Prepare("BEGIN IMMEDIATE", begin) &&
               Prepare("COMMIT", commit) && Prepare("ROLLBACK", rollback);
    }

    std::optional<Value> Lookup(std::string_view key) const {
        if (auto it = pending.find(key); it != pending.end()) {
            return it->second;
        }
        if (clearStored || !db) {
            return std::nullopt;
        }
        StatementUse use(select.get());
        if (BindText(use.get(), 1, key) != SQLITE_OK || sqlite3_step(use.get()) != SQLITE_ROW) {
            return std::nullopt;
        }
        return ReadValue(use.get(), 0, 1);
    }

    static bool Run(sqlite3_stmt* statement) {
        StatementUse use(statement);
        return sqlite3_step(use.get()) == SQLITE_DONE;
    }

    bool WritePending() {
        if (clearStored && !Run(removeAll.get())) {
            return false;
        }
        for (const auto& [key, value] : pending) {
            StatementUse use(value ? upsert.get() : remove.get());
            if (BindText(use.get(), 1, key) != SQLITE_OK) {
                return false;
            }
            if (value && BindValue(use.get(), 2, 3, *value) != SQLITE_OK) {
                return false;
            }
            if (sqlite3_step(use.get()) != SQLITE_DONE) {
                return false;
            }
        }
        return true;
    }

    bool Save() {
        if (!db) {
            return false;
        }
        if (pending.empty() && !clearStored) {
            return true;
        }
        bool written = Run(begin.get()) && WritePending() && Run(commit.get());
        if (!written) {
            std::string reason = sqlite3_errmsg(db.get());
            // A failed COMMIT (busy, full disk) leaves the transaction open; the pending values are the
            // truth.
            if (sqlite3_get_autocommit(db.get()) == 0) {
                Run(rollback.get());
            }
            // Once per run of failures: the game saves often and one line tells the whole story.
            if (!saveFailing) {
                Log("preferences: cannot save to " + file.string() + " (" + reason +
                    "); changes are kept and saving will be retried");
            }
            saveFailing = true;
            return false;
        }
        pending.clear();
        clearStored = false;
        saveFailing = false;
        return true;
    }
};

PreferenceStore::PreferenceStore(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}
PreferenceStore::PreferenceStore(PreferenceStore&& other) noexcept = default;
PreferenceStore& PreferenceStore::operator=(PreferenceStore&& other) noexcept = default;
PreferenceStore::~PreferenceStore() = default;

PreferenceStore PreferenceStore::Open(const std::filesystem::path& file, LogSink log) {
    auto impl = std::make_unique<Impl>();
    impl->file = file;
    impl->log = std::move(log);

    auto adopt = [&impl](sqlite3* db) {
        impl->db.reset(db);
        if (impl->PrepareAll()) {
            return true;
        }
        impl->CloseFile();
        return false;
    };
    auto fallBack = [&impl](const std::string& why) {
        impl->Log("preferences: " + why + "; using an in-memory store, progress will not be kept");
        impl->state = PreferenceStoreState::InMemory;
        return PreferenceStore(std::move(impl));
    };

    std::error_code error;
    if (file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path(), error);
    }

    StoreFileOpening opening = OpenStoreFile(file);
    if (opening.verdict == StoreFileVerdict::Unavailable) {
        return fallBack("cannot use " + file.string() + " (" + opening.reason + ")");
    }
    if (opening.verdict == StoreFileVerdict::Sound) {
        if (!adopt(opening.db)) {
            return fallBack("cannot use " + file.string() + " (statements failed to prepare)");
        }
        impl->state = PreferenceStoreState::Opened;
        return PreferenceStore(std::move(impl));
    }

    std::string moveError;
    std::optional<std::filesystem::path> movedTo = MoveStoreFileAside(file, moveError);
    if (!movedTo) {
        return fallBack(file.string() + " is damaged (" + opening.reason + ") and cannot be moved aside (" +
                        moveError + "); it was left untouched");
    }
    StoreFileOpening fresh = OpenStoreFile(file);
    if (fresh.verdict != StoreFileVerdict::Sound) {
        return fallBack(file.string() + " was damaged (" + opening.reason + ") and moved to " +
                        movedTo->filename().string() + ", but a fresh store cannot be made (" + fresh.reason +
                        ")");
    }
    if (!adopt(fresh.db)) {
        return fallBack(file.string() + " was damaged and moved to " + movedTo->filename().string() +
                        ", but a fresh store cannot be made (statements failed to prepare)");
    }
    impl->Log("preferences: " + file.string() + " was damaged (" + opening.reason + "); moved it to " +
              movedTo->filename().string() + " and started a fresh store");
    impl->state = PreferenceStoreState::Recovered;
    return PreferenceStore(std::move(impl));
}

PreferenceStore PreferenceStore::OpenInMemory() {
    return PreferenceStore(std::make_unique<Impl>());
}

void PreferenceStore::SetInt(std::string_view key, std::int32_t value) {
    assert(_impl);
    _impl->pending.insert_or_assign(std::string(key), Value(value));
}

void PreferenceStore::SetFloat(std::string_view key, float value) {
    assert(_impl);
    _impl->pending.insert_or_assign(std::string(key), Value(value));
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    assert(_impl);
    _impl->pending.insert_or_assign(std::string(key), Value(std::string(value)));
}

std::optional<std::int32_t> PreferenceStore::GetInt(std::string_view key) const {
    assert(_impl);
    std::optional<Value> value = _impl->Lookup(key);
    if (value && std::holds_alternative<std::int32_t>(*value)) {
        return std::get<std::int32_t>(*value);
    }
    return std::nullopt;
}

std::optional<float> PreferenceStore::GetFloat(std::string_view key) const {
    assert(_impl);
    std::optional<Value> value = _impl->Lookup(key);
    if (value && std::holds_alternative<float>(*value)) {
        return std::get<float>(*value);
    }
    return std::nullopt;
}

std::optional<std::string> PreferenceStore::GetString(std::string_view key) const {
    assert(_impl);
    std::optional<Value> value = _impl->Lookup(key);
    if (value && std::holds_alternative<std::string>(*value)) {
        return std::get<std::string>(std::move(*value));
    }
    return std::nullopt;
}

bool PreferenceStore::HasKey(std::string_view key) const {
    assert(_impl);
    return _impl->Lookup(key).has_value();
}

void PreferenceStore::DeleteKey(std::string_view key) {
    assert(_impl);
    _impl->pending.insert_or_assign(std::string(key), std::nullopt);
}

void PreferenceStore::DeleteAll() {
    assert(_impl);
    _impl->pending.clear();
    _impl->clearStored = true;
}

bool PreferenceStore::Save() {
    assert(_impl);
    return _impl->Save();
}

PreferenceStoreState PreferenceStore::State() const {
    assert(_impl);
    return _impl->state;
}

bool PreferenceStore::HasUnsavedChanges() const {
    assert(_impl);
    return !_impl->pending.empty() || _impl->clearStored;
}

} // namespace host
