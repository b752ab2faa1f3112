// Opening and checking the preference file (writable, or as a read-only view), and moving it aside when
// damaged.
#include "host/prefs/store_file.hpp"

#include "host/prefs/sqlite_handles.hpp"

#include <array>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <memory>
#include <sqlite3.h>
#include <string_view>
#include <system_error>
#include <thread>
#include <unistd.h>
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
// Switching a new file to WAL needs the file to itself, and SQLite does not wait for that: games starting
// together take turns.
constexpr int WalSwitchAttempts = 200;
constexpr auto WalSwitchPause = std::chrono::milliseconds(10);
constexpr std::array<const char*, 4> Companions = {"", "-wal", "-shm", "-journal"};

std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r')
            c = ' ';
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
    // SQLite's words are general ("unable to open database file"); the system's say why.
    if (const int code = db != nullptr ? sqlite3_system_errno(db) : 0; code != 0) {
        std::string cause = std::generic_category().message(code);
        if (!cause.empty() && cause[0] >= 'A' && cause[0] <= 'Z')
            cause[0] = static_cast<char>(cause[0] - 'A' + 'a');
        reason += " (" + cause + ")";
    }
    return {nullptr, Classify(rc), OneLine(std::move(reason))};
}

// Runs a constant statement that yields at most one row, and hands back that row's first column as text.
int QueryText(sqlite3* db, const char* sql, std::string& text) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    Statement statement(raw);
    if (rc != SQLITE_OK)
        return rc;
    rc = sqlite3_step(statement.get());
    text.clear();
    if (rc == SQLITE_ROW) {
        if (const unsigned char* value = sqlite3_column_text(statement.get(), 0))
            text = reinterpret_cast<const char*>(value);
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

enum class SchemaState { Ours, Empty, Newer, Foreign };

// Reads in one snapshot, so a game creating the schema at this moment is seen either not at all or whole.
int ReadSchemaState(sqlite3* db, SchemaState& state, long long& version) {
    long long applicationId = 0;
    long long objects = 0;
    std::string tableSql;
    const bool ownTransaction = sqlite3_get_autocommit(db) != 0;
    int rc = ownTransaction ? sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) : SQLITE_OK;
    if (rc == SQLITE_OK)
        rc = QueryInt(db, "PRAGMA application_id", applicationId);
    if (rc == SQLITE_OK)
        rc = QueryInt(db, "PRAGMA user_version", version);
    if (rc == SQLITE_OK)
        rc = QueryInt(db, "SELECT count(*) FROM sqlite_schema", objects);
    if (rc == SQLITE_OK) {
        rc = QueryText(db, "SELECT sql FROM sqlite_schema WHERE type = 'table' AND name = 'preferences'",
                       tableSql);
    }
    if (ownTransaction && sqlite3_get_autocommit(db) == 0)
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        return rc;
    if (applicationId == 0 && version == 0 && objects == 0) {
        state = SchemaState::Empty;
    } else if (applicationId == ApplicationId && version == SchemaVersion && tableSql == CreateTableSql) {
        state = SchemaState::Ours;
    } else if (applicationId == ApplicationId) {
        // Ours, but a layout this version does not know: a later version of the game wrote it.
        state = SchemaState::Newer;
    } else {
        state = SchemaState::Foreign;
    }
    return SQLITE_OK;
}

int Exec(sqlite3* db, const std::string& sql) {
    return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
}

// The file or its folder refuses writing (or even the -shm a reader needs): a read-only view may still
// show what is stored.
bool IsAccessFault(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN || primary == SQLITE_PERM ||
           primary == SQLITE_AUTH;
}

bool IsBusy(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// The file has passed its checks: a file that is not sound goes no further.
struct Checked {
    int rc = SQLITE_OK;
    std::optional<StoreFileOpening> verdict; ///< set when the file is not a usable store
    SchemaState state = SchemaState::Foreign;
};

Checked CheckContents(sqlite3* db) {
    Checked checked;
    std::string check;
    checked.rc = QueryText(db, "PRAGMA quick_check(1)", check);
    if (checked.rc != SQLITE_OK) {
        if (!IsAccessFault(checked.rc))
            checked.verdict = Failure(db, checked.rc, "cannot check the file");
        return checked;
    }
    if (check != "ok") {
        checked.verdict = {nullptr, StoreFileVerdict::Damaged, OneLine("integrity check failed: " + check)};
        return checked;
    }
    long long version = 0;
    checked.rc = ReadSchemaState(db, checked.state, version);
    if (checked.rc != SQLITE_OK) {
        if (!IsAccessFault(checked.rc))
            checked.verdict = Failure(db, checked.rc, "cannot read the schema");
        return checked;
    }
    if (checked.state == SchemaState::Foreign) {
        checked.verdict = {nullptr, StoreFileVerdict::Damaged, "not a preference store (unknown schema)"};
    } else if (checked.state == SchemaState::Newer) {
        checked.verdict = {nullptr, StoreFileVerdict::Newer,
                           "written by another version of the game (store version " +
                               std::to_string(version) + ", this game reads " +
                               std::to_string(SchemaVersion) + ")"};
    }
    return checked;
}

// Only an empty file needs writing before use, so a sound store opens while another game holds its write
// lock. The schema is read again inside the write transaction: another game may have made it meanwhile.
StoreFileOpening EnsureSchema(sqlite3* db) {
    int rc = Exec(db, "BEGIN IMMEDIATE");
    if (rc != SQLITE_OK)
        return Failure(db, rc, "cannot lock the store");
    SchemaState state = SchemaState::Foreign;
    long long version = 0;
    rc = ReadSchemaState(db, state, version);
    if (rc == SQLITE_OK && state == SchemaState::Empty) {
        rc = Exec(db, std::string(CreateTableSql) +
                          "; PRAGMA application_id = " + std::to_string(ApplicationId) +
                          "; PRAGMA user_version = " + std::to_string(SchemaVersion));
    }
    const bool usable = state == SchemaState::Empty || state == SchemaState::Ours;
    if (rc == SQLITE_OK && usable)
        rc = Exec(db, "COMMIT");
    if (rc != SQLITE_OK || !usable) {
        StoreFileOpening failure = rc != SQLITE_OK
                                       ? Failure(db, rc, "cannot prepare the store")
                                       : StoreFileOpening{nullptr, StoreFileVerdict::Unavailable,
                                                          "another program changed the file while it opened"};
        if (sqlite3_get_autocommit(db) == 0)
            Exec(db, "ROLLBACK");
        return failure;
    }
    return {db, StoreFileVerdict::Sound, {}};
}

int SwitchToWal(sqlite3* db, std::string& journalMode, StoreFileWait wait) {
    int rc = SQLITE_OK;
    const int attempts = wait == StoreFileWait::Patient ? WalSwitchAttempts : 1;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        rc = QueryText(db, "PRAGMA journal_mode = WAL", journalMode);
        if (!IsBusy(rc))
            return rc;
        std::this_thread::sleep_for(WalSwitchPause);
    }
    return rc;
}

bool WalHoldsFrames(const std::filesystem::path& file) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file.string() + "-wal", error);
    return !error && size > 0;
}

// A view that never writes. In a read-only folder a WAL file cannot get the -shm its readers need; with no
// WAL content the file alone is the whole store, and it is read as unchanging.
StoreFileOpening OpenReadOnly(const std::filesystem::path& file, const std::string& why, StoreFileWait wait) {
    StoreFileOpening last{nullptr, StoreFileVerdict::Unavailable, why};
    for (const bool immutable : {false, true}) {
        if (immutable && WalHoldsFrames(file))
            break;
        const std::string uri = FileUri(file) + (immutable ? "?mode=ro&immutable=1" : "?mode=ro");
        sqlite3* raw = nullptr;
        int rc = sqlite3_open_v2(uri.c_str(), &raw,
                                 SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
        Connection db(raw);
        if (rc != SQLITE_OK) {
            last = Failure(db.get(), rc, "cannot open the file to read");
            continue;
        }
        sqlite3_busy_timeout(db.get(), wait == StoreFileWait::Patient ? BusyTimeoutMs : 0);
        Checked checked = CheckContents(db.get());
        if (checked.verdict)
            return *checked.verdict;
        if (checked.rc != SQLITE_OK) {
            last = Failure(db.get(), checked.rc, "cannot read the file");
            last.verdict = StoreFileVerdict::Unavailable;
            continue;
        }
        if (checked.state == SchemaState::Empty) {
            // Nothing stored and nothing can be: no view to keep.
            return {nullptr, StoreFileVerdict::Unavailable, why};
        }
        return {db.release(), StoreFileVerdict::ReadOnly, why};
    }
    return last;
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
    for (const char* suffix : Companions)
        if (std::filesystem::exists(std::filesystem::symlink_status(base.string() + suffix, error)))
            return true;
    return false;
}

} // namespace

std::string FileUri(const std::filesystem::path& file) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const char ch : std::filesystem::absolute(file).string()) {
        const auto byte = static_cast<unsigned char>(ch);
        if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
            ch == '/' || ch == '-' || ch == '_' || ch == '.' || ch == '~') {
            uri += ch;
        } else {
            uri += '%';
            uri += Hex[byte >> 4];
            uri += Hex[byte & 0xF];
        }
    }
    return uri;
}

StoreFileOpening OpenStoreFile(const std::filesystem::path& file, StoreFileWait wait) {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &raw,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    Connection db(raw);
    std::error_code error;
    const bool exists = std::filesystem::exists(file, error);
    if (rc != SQLITE_OK) {
        StoreFileOpening failure = Failure(db.get(), rc, "cannot open the file");
        return IsAccessFault(rc) && exists ? OpenReadOnly(file, failure.reason, wait) : failure;
    }
    // Until the file has passed its checks, closing must not checkpoint a WAL into it or delete the WAL:
    // a damaged file is moved aside exactly as it was found.
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(db.get(), wait == StoreFileWait::Patient ? BusyTimeoutMs : 0);
    if (sqlite3_db_readonly(db.get(), "main") == 1) {
        db.reset();
        return OpenReadOnly(file, "the file is read-only", wait);
    }

    // Looked at before anything is written, so that another program's database is moved aside unchanged.
    Checked checked = CheckContents(db.get());
    if (checked.verdict)
        return *checked.verdict;
    if (checked.rc != SQLITE_OK) {
        // A reader in a read-only folder cannot make the -shm it needs.
        StoreFileOpening failure = Failure(db.get(), checked.rc, "cannot read the file");
        db.reset();
        return exists ? OpenReadOnly(file, failure.reason, wait) : failure;
    }

    std::string journalMode;
    rc = SwitchToWal(db.get(), journalMode, wait);
    if (rc != SQLITE_OK) {
        StoreFileOpening failure = Failure(db.get(), rc, "cannot switch to WAL");
        db.reset();
        return IsAccessFault(rc) && checked.state == SchemaState::Ours
                   ? OpenReadOnly(file, failure.reason, wait)
                   : failure;
    }
    // The synchronous setting is per connection. Where WAL is impossible (no shared memory on the file
    // system) NORMAL could corrupt the file on power loss, so only FULL is safe there.
    rc = Exec(db.get(), journalMode == "wal" ? "PRAGMA synchronous = NORMAL" : "PRAGMA synchronous = FULL");
    if (rc != SQLITE_OK)
        return Failure(db.get(), rc, "cannot set the sync mode");

    StoreFileOpening opening = checked.state == SchemaState::Ours
                                   ? StoreFileOpening{db.get(), StoreFileVerdict::Sound, {}}
                                   : EnsureSchema(db.get());
    if (opening.verdict == StoreFileVerdict::Sound) {
        sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        db.release();
    }
    return opening;
}

StoreFileOpening CreateReplacementFile(const std::filesystem::path& file) {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &raw,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    Connection db(raw);
    if (rc != SQLITE_OK)
        return Failure(db.get(), rc, "cannot create the replacement");
    // No other game opens this name, so a lock can only be a stray one: never wait long.
    sqlite3_busy_timeout(db.get(), 100);
    rc = Exec(db.get(), "PRAGMA journal_mode = DELETE; PRAGMA synchronous = FULL");
    if (rc != SQLITE_OK)
        return Failure(db.get(), rc, "cannot prepare the replacement");
    StoreFileOpening opening = EnsureSchema(db.get());
    if (opening.verdict == StoreFileVerdict::Sound)
        db.release();
    return opening;
}

bool IsSoundStoreAlone(const std::filesystem::path& file) {
    std::error_code error;
    if (std::filesystem::exists(file.string() + "-wal", error))
        return false; // read alone means alone: a copy without its companions
    const std::string uri = FileUri(file) + "?mode=ro&immutable=1";
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(uri.c_str(), &raw,
                                   SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    Connection db(raw);
    if (rc != SQLITE_OK)
        return false;
    const Checked checked = CheckContents(db.get());
    return !checked.verdict && checked.rc == SQLITE_OK && checked.state == SchemaState::Ours;
}

bool SyncToDisk(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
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
        if (!present && *suffix != '\0')
            continue;
        std::filesystem::rename(from, to, ec);
        if (ec) {
            error = OneLine("cannot rename " + from.filename().string() + ": " + ec.message());
            // A WAL left behind next to a fresh file would be replayed into it, so it is all or nothing.
            for (auto it = moved.rbegin(); it != moved.rend(); ++it)
                std::filesystem::rename(it->second, it->first, ec);
            return std::nullopt;
        }
        moved.emplace_back(from, to);
    }
    return target;
}

} // namespace host
