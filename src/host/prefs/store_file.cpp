// Opening, checking and, when damaged, moving aside the preference file.
#include "host/prefs/store_file.hpp"

#include <array>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <sqlite3.h>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace host {

namespace {

// Stored in the file header so that a database of another program is never taken for ours.
constexpr int ApplicationId = 0x56414E50;
constexpr int SchemaVersion = 1;
// Kept verbatim by SQLite in sqlite_schema, which lets the check compare the whole table definition.
constexpr const char* CreateTableSql = "CREATE TABLE preferences(key TEXT PRIMARY KEY NOT NULL, "
                                       "kind INTEGER NOT NULL, value) WITHOUT ROWID";
// Another instance of the game may hold the write lock for a moment; waiting longer would freeze the game.
constexpr int BusyTimeoutMs = 1000;
constexpr std::array<const char*, 4> Companions = {"", "-wal", "-shm", "-journal"};

struct ConnectionCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Connection = std::unique_ptr<sqlite3, ConnectionCloser>;

struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

std::string OneLine(std::string text) {
    for (char& c : text) {
        if (c == '\n' || c == '\r') {
            c = ' ';
        }
    }
    return text;
}

// Only evidence about the bytes of the file counts as damage; every other error may pass (a lock, a full
// disk) and the file must then survive untouched.
StoreFileVerdict Classify(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ? StoreFileVerdict::Damaged
                                                                 : StoreFileVerdict::Unavailable;
}

StoreFileOpening Failure(sqlite3* db, int rc, std::string_view what) {
    std::string reason(what);
    reason += ": ";
    reason += db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return {nullptr, Classify(rc), OneLine(std::move(reason))};
}

// Runs a constant statement that yields at most one row, and hands back that row's first column as text.
int QueryText(sqlite3* db, const char* sql, std::string& text) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    Statement statement(raw);
    if (rc != SQLITE_OK) {
        return rc;
    }
    rc = sqlite3_step(statement.get());
    text.clear();
    if (rc == SQLITE_ROW) {
        if (const unsigned char* value = sqlite3_column_text(statement.get(), 0)) {
            text = reinterpret_cast<const char*>(value);
        }
        return SQLITE_OK;
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int QueryInt(sqlite3* db, const char* sql, long long& value) {
    std::string text;
    int rc = QueryText(db, sql, text);
    value = std::strtoll(text.c_str(), nullptr, 10);
    return rc;
}

enum class SchemaState { Ours, Empty, Foreign };

int ReadSchemaState(sqlite3* db, SchemaState& state) {
    long long applicationId = 0;
    long long version = 0;
    long long objects = 0;
    std::string tableSql;
    int rc = QueryInt(db, "PRAGMA application_id", applicationId);
    if (rc == SQLITE_OK) {
        rc = QueryInt(db, "PRAGMA user_version", version);
    }
    if (rc == SQLITE_OK) {
        rc = QueryInt(db, "SELECT count(*) FROM sqlite_schema", objects);
    }
    if (rc == SQLITE_OK) {
        rc = QueryText(db, "SELECT sql FROM sqlite_schema WHERE type = 'table' AND name = 'preferences'",
                       tableSql);
    }
    if (rc != SQLITE_OK) {
        return rc;
    }
    if (applicationId == 0 && version == 0 && objects == 0) {
        state = SchemaState::Empty;
    } else if (applicationId == ApplicationId && version == SchemaVersion && tableSql == CreateTableSql) {
        state = SchemaState::Ours;
    } else {
        state = SchemaState::Foreign;
    }
    return SQLITE_OK;
}

int Exec(sqlite3* db, const std::string& sql) {
    return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
}

// Reads the schema inside a write transaction so two games starting at once cannot both create it.
StoreFileOpening EnsureSchema(sqlite3* db) {
    int rc = Exec(db, "BEGIN IMMEDIATE");
    if (rc != SQLITE_OK) {
        return Failure(db, rc, "cannot lock the store");
    }
    SchemaState state = SchemaState::Foreign;
    rc = ReadSchemaState(db, state);
    if (rc == SQLITE_OK && state == SchemaState::Empty) {
        rc = Exec(db, std::string(CreateTableSql) +
                          "; PRAGMA application_id = " + std::to_string(ApplicationId) +
                          "; PRAGMA user_version = " + std::to_string(SchemaVersion));
    }
    if (rc == SQLITE_OK && state != SchemaState::Foreign) {
        rc = Exec(db, "COMMIT");
    }
    if (rc != SQLITE_OK || state == SchemaState::Foreign) {
        StoreFileOpening failure = rc != SQLITE_OK
                                       ? Failure(db, rc, "cannot prepare the store")
                                       : StoreFileOpening{nullptr, StoreFileVerdict::Damaged,
                                                          "not a preference store (unknown schema)"};
        if (sqlite3_get_autocommit(db) == 0) {
            Exec(db, "ROLLBACK");
        }
        return failure;
    }
    return {db, StoreFileVerdict::Sound, {}};
}

std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    std::array<char, 32> text{};
    std::strftime(text.data(), text.size(), "%Y%m%d-%H%M%S", &parts);
    return text.data();
}

bool AnyExists(const std::filesystem::path& base) {
    std::error_code error;
    for (const char* suffix : Companions) {
        if (std::filesystem::exists(std::filesystem::symlink_status(base.string() + suffix, error))) {
            return true;
        }
    }
    return false;
}

} // namespace

StoreFileOpening OpenStoreFile(const std::filesystem::path& file) {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &raw,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    Connection db(raw);
    if (rc != SQLITE_OK) {
        return Failure(db.get(), rc, "cannot open the file");
    }
    // Until the file has passed its checks, closing must not checkpoint a WAL into it or delete the WAL:
    // a damaged file is moved aside exactly as it was found.
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(db.get(), BusyTimeoutMs);
    if (sqlite3_db_readonly(db.get(), "main") == 1) {
        return {nullptr, StoreFileVerdict::Unavailable, "the file is read-only"};
    }

    std::string check;
    rc = QueryText(db.get(), "PRAGMA quick_check(1)", check);
    if (rc != SQLITE_OK) {
        return Failure(db.get(), rc, "cannot check the file");
    }
    if (check != "ok") {
        return {nullptr, StoreFileVerdict::Damaged, OneLine("integrity check failed: " + check)};
    }

    // Looked at before anything is written, so that another program's database is moved aside unchanged.
    SchemaState state = SchemaState::Foreign;
    rc = ReadSchemaState(db.get(), state);
    if (rc != SQLITE_OK) {
        return Failure(db.get(), rc, "cannot read the schema");
    }
    if (state == SchemaState::Foreign) {
        return {nullptr, StoreFileVerdict::Damaged, "not a preference store (unknown schema)"};
    }

    std::string journalMode;
    rc = QueryText(db.get(), "PRAGMA journal_mode = WAL", journalMode);
    if (rc != SQLITE_OK) {
        return Failure(db.get(), rc, "cannot switch to WAL");
    }
    // The synchronous setting is per connection. Where WAL is impossible (no shared memory on the file
    // system) NORMAL could corrupt the file on power loss, so only FULL is safe there.
    rc = Exec(db.get(), journalMode == "wal" ? "PRAGMA synchronous = NORMAL" : "PRAGMA synchronous = FULL");
    if (rc != SQLITE_OK) {
        return Failure(db.get(), rc, "cannot set the sync mode");
    }

    StoreFileOpening opening = EnsureSchema(db.get());
    if (opening.verdict == StoreFileVerdict::Sound) {
        sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        db.release();
    }
    return opening;
}

std::optional<std::filesystem::path> MoveStoreFileAside(const std::filesystem::path& file,
                                                        std::string& error) {
    std::filesystem::path base = file;
    base += ".corrupt-" + UtcStamp();
    std::filesystem::path target = base;
    for (int attempt = 2; AnyExists(target); ++attempt) {
        if (attempt > 100) {
            error = "no free name to move it to";
            return std::nullopt;
        }
        target = base;
        target += "-" + std::to_string(attempt);
    }

    std::vector<std::pair<std::filesystem::path, std::filesystem::path>> moved;
    for (const char* suffix : Companions) {
        std::filesystem::path from = file.string() + suffix;
        std::filesystem::path to = target.string() + suffix;
        std::error_code ec;
        bool present = std::filesystem::exists(std::filesystem::symlink_status(from, ec));
        if (!present && *suffix != '\0') {
            continue;
        }
        std::filesystem::rename(from, to, ec);
        if (ec) {
            error = OneLine("cannot rename " + from.filename().string() + ": " + ec.message());
            // A WAL left behind next to a fresh file would be replayed into it, so it is all or nothing.
            for (auto it = moved.rbegin(); it != moved.rend(); ++it) {
                std::filesystem::rename(it->second, it->first, ec);
            }
            return std::nullopt;
        }
        moved.emplace_back(from, to);
    }
    return target;
}

} // namespace host
