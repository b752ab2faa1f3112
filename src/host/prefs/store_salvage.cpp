// Salvage reads the damaged file page by page with SQLite's recover extension, so a row that lies whole on
// a leaf page is found even when the pages that index it are gone; rows on pages no index leads to any more
// come back from recover's lost-and-found table.
#include "host/prefs/store_salvage.hpp"

#include "host/prefs/sqlite_handles.hpp"
#include "host/prefs/store_file.hpp"

#include <bit>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <sqlite3.h>
#include <sqlite3recover.h>
#include <string_view>

namespace host {

namespace {

// The kind column as the store writes it.
enum Kind : int { KindInt = 0, KindFloat = 1, KindString = 2 };

bool Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// recover hands its findings back as SQL text made from the damaged file's own schema and bytes. It runs in
// a private in-memory database where nothing but making tables and inserting rows is allowed, so a crafted
// schema cannot attach a file, run a pragma or set up a trigger.
int AllowOnlyTablesAndRows(void*, int action, const char* table, const char*, const char*, const char*) {
    switch (action) {
    case SQLITE_CREATE_TABLE:
    case SQLITE_INSERT:
    case SQLITE_READ:
    case SQLITE_SELECT:
    case SQLITE_FUNCTION:
    case SQLITE_TRANSACTION:
    case SQLITE_SAVEPOINT:
        return SQLITE_OK;
    case SQLITE_UPDATE:
        // Making a table writes its entry in the schema table.
        return table != nullptr && std::string_view(table) == "sqlite_master" ? SQLITE_OK : SQLITE_DENY;
    default:
        return SQLITE_DENY;
    }
}

int RunRecoveredSql(void* context, const char* sql) {
    // A statement the sandbox refuses is passed by; the rows are what matters.
    sqlite3_exec(static_cast<sqlite3*>(context), sql, nullptr, nullptr, nullptr);
    return SQLITE_OK;
}

// A value as the store would read it; none when the row does not hold what its kind says.
std::optional<PreferenceValue> Decode(sqlite3_stmt* row, int kindColumn, int valueColumn) {
    if (sqlite3_column_type(row, kindColumn) != SQLITE_INTEGER)
        return std::nullopt;
    const sqlite3_int64 kind = sqlite3_column_int64(row, kindColumn);
    const int type = sqlite3_column_type(row, valueColumn);
    if (kind == KindInt && type == SQLITE_INTEGER) {
        const sqlite3_int64 stored = sqlite3_column_int64(row, valueColumn);
        if (stored < std::numeric_limits<std::int32_t>::min() ||
            stored > std::numeric_limits<std::int32_t>::max()) {
            return std::nullopt;
        }
        return PreferenceValue(static_cast<std::int32_t>(stored));
    }
    if (kind == KindFloat && type == SQLITE_FLOAT)
        return PreferenceValue(static_cast<float>(sqlite3_column_double(row, valueColumn)));
    if (kind == KindFloat && type == SQLITE_INTEGER) {
        const sqlite3_int64 bits = sqlite3_column_int64(row, valueColumn);
        if (bits < 0 || bits > std::numeric_limits<std::uint32_t>::max())
            return std::nullopt;
        return PreferenceValue(std::bit_cast<float>(static_cast<std::uint32_t>(bits)));
    }
    if (kind == KindString && type == SQLITE_TEXT) {
        const auto* text = static_cast<const char*>(sqlite3_column_blob(row, valueColumn));
        return PreferenceValue(std::string(text != nullptr ? text : "",
                                           static_cast<std::size_t>(sqlite3_column_bytes(row, valueColumn))));
    }
    return std::nullopt;
}

struct FoundRow {
    std::optional<PreferenceValue> value; ///< none: the row is there but its value is not one of ours
    bool orphan = false;
};

// Rows the index still led to come first; a key found only on an orphaned page is taken from there.
void CollectRows(sqlite3* found, const char* sql, bool orphan, std::map<std::string, FoundRow>& rows) {
    Statement select = PrepareStatement(found, sql);
    if (!select)
        return;
    while (sqlite3_step(select.get()) == SQLITE_ROW) {
        if (sqlite3_column_type(select.get(), 0) != SQLITE_TEXT)
            continue;
        const auto* text = static_cast<const char*>(sqlite3_column_blob(select.get(), 0));
        std::string key(text != nullptr ? text : "",
                        static_cast<std::size_t>(sqlite3_column_bytes(select.get(), 0)));
        if (key.empty() || rows.count(key) != 0)
            continue;
        rows.emplace(std::move(key), FoundRow{Decode(select.get(), 1, 2), orphan});
    }
}

int BindValue(sqlite3_stmt* insert, const PreferenceValue& value) {
    if (const auto* integer = std::get_if<std::int32_t>(&value)) {
        sqlite3_bind_int(insert, 2, KindInt);
        return sqlite3_bind_int(insert, 3, *integer);
    }
    if (const auto* real = std::get_if<float>(&value)) {
        sqlite3_bind_int(insert, 2, KindFloat);
        if (std::isnan(*real))
            return sqlite3_bind_int64(insert, 3, std::bit_cast<std::uint32_t>(*real));
        return sqlite3_bind_double(insert, 3, static_cast<double>(*real));
    }
    const std::string& text = std::get<std::string>(value);
    sqlite3_bind_int(insert, 2, KindString);
    return sqlite3_bind_text64(insert, 3, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

} // namespace

SalvageReport SalvageStoreRows(const std::filesystem::path& damaged, sqlite3* fresh,
                               const PreferenceValueCheck& check) {
    SalvageReport report;
    sqlite3* raw = nullptr;
    const std::string uri = FileUri(damaged) + "?mode=ro";
    int rc = sqlite3_open_v2(uri.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    Connection db(raw);
    raw = nullptr;
    rc = rc == SQLITE_OK
             ? sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr)
             : rc;
    Connection found(raw);
    if (rc != SQLITE_OK)
        return report;
    // Made before recover's own statements so that rows land here whatever the damaged schema says of the
    // table, duplicates and all.
    if (!Exec(found.get(), "CREATE TABLE preferences(key, kind, value)"))
        return report;
    sqlite3_set_authorizer(found.get(), AllowOnlyTablesAndRows, nullptr);

    sqlite3_recover* recover = sqlite3_recover_init_sql(db.get(), "main", RunRecoveredSql, found.get());
    if (recover == nullptr)
        return report;
    const char* lostAndFound = "lost_and_found";
    sqlite3_recover_config(recover, SQLITE_RECOVER_LOST_AND_FOUND, const_cast<char*>(lostAndFound));
    sqlite3_recover_run(recover);
    rc = sqlite3_recover_finish(recover);
    report.readable = rc == SQLITE_OK;
    sqlite3_set_authorizer(found.get(), nullptr, nullptr);

    std::map<std::string, FoundRow> rows;
    CollectRows(found.get(), "SELECT key, kind, value FROM preferences", false, rows);
    // An orphaned leaf of the key index holds exactly the table's three columns.
    CollectRows(found.get(), "SELECT c0, c1, c2 FROM lost_and_found WHERE nfield = 3", true, rows);
    report.readable = report.readable || !rows.empty();

    Statement insert = PrepareStatement(fresh, UpsertSql);
    if (!insert || !Exec(fresh, "BEGIN IMMEDIATE"))
        return report;
    for (const auto& [key, row] : rows) {
        if (!row.value || (check && !check(key, *row.value))) {
            report.droppedKeys.push_back(key);
            continue;
        }
        sqlite3_reset(insert.get());
        if (sqlite3_bind_text64(insert.get(), 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8) !=
                SQLITE_OK ||
            BindValue(insert.get(), *row.value) != SQLITE_OK || sqlite3_step(insert.get()) != SQLITE_DONE) {
            Exec(fresh, "ROLLBACK");
            return report;
        }
        ++report.kept;
        report.orphanRows += row.orphan ? 1 : 0;
    }
    insert.reset();
    report.written = Exec(fresh, "COMMIT");
    if (!report.written)
        Exec(fresh, "ROLLBACK");
    return report;
}

std::string DescribeSalvage(const SalvageReport& report) {
    if (!report.readable)
        return "nothing in it could be read";
    std::string line = "kept " + std::to_string(report.kept) + " values";
    if (report.orphanRows > 0)
        line += " (" + std::to_string(report.orphanRows) + " from pages its index no longer reached)";
    if (!report.droppedKeys.empty()) {
        line += ", dropped " + std::to_string(report.droppedKeys.size()) + " that did not read as sound (";
        for (std::size_t i = 0; i < report.droppedKeys.size() && i < 8; ++i)
            line += (i > 0 ? ", " : "") + report.droppedKeys[i];
        line += report.droppedKeys.size() > 8 ? ", …)" : ")";
    }
    return line;
}

} // namespace host
