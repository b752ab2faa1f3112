// Salvage scans the rows from both ends, so a bad index page costs only the rows on it, and passes by a
// value it cannot read, so a bad overflow page costs only that value.
#include "host/prefs/store_salvage.hpp"

#include "host/prefs/sqlite_handles.hpp"
#include "host/prefs/store_file.hpp"

#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <sqlite3.h>

namespace host {

namespace {

// Keys in index order until the walk ends or meets a page it cannot read; false in that second case.
bool CollectKeys(sqlite3* db, const char* sql, std::set<std::string>& keys) {
    Statement walk = PrepareStatement(db, sql);
    if (!walk)
        return false;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(walk.get())) == SQLITE_ROW) {
        const auto* text = static_cast<const char*>(sqlite3_column_blob(walk.get(), 0));
        const int bytes = sqlite3_column_bytes(walk.get(), 0);
        // Walking backwards, meeting a key the forward walk found means the two walks have met.
        if (!keys.emplace(text != nullptr ? text : "", static_cast<std::size_t>(bytes)).second)
            return true;
    }
    return rc == SQLITE_DONE;
}

bool Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

struct ValueFree {
    void operator()(sqlite3_value* value) const { sqlite3_value_free(value); }
};
using OwnedValue = std::unique_ptr<sqlite3_value, ValueFree>;

struct SalvagedRow {
    OwnedValue kind;
    OwnedValue value;
};

std::string KeyOf(sqlite3_stmt* statement) {
    const auto* text = static_cast<const char*>(sqlite3_column_blob(statement, 0));
    return {text != nullptr ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(statement, 0))};
}

// lost(key): true for the keys whose values are known to be unreadable, so a scan passes them by.
void IsLost(sqlite3_context* context, int, sqlite3_value** arguments) {
    const auto* lost = static_cast<const std::set<std::string>*>(sqlite3_user_data(context));
    const auto* text = static_cast<const char*>(sqlite3_value_blob(arguments[0]));
    const std::string key(text != nullptr ? text : "",
                          static_cast<std::size_t>(sqlite3_value_bytes(arguments[0])));
    sqlite3_result_int(context, lost->count(key) != 0 ? 1 : 0);
}

// Copies rows in key order (or reversed) until the end, or until the scan meets rows it already holds.
// A row whose value cannot be read stops a scan; it is then marked lost and the scan starts again. A stop
// that marking does not get past is a bad page of the index: false.
bool ScanRows(sqlite3* db, bool descending, const std::set<std::string>& keys, std::set<std::string>& lost,
              std::map<std::string, SalvagedRow>& rows) {
    const char* sql = descending
                          ? "SELECT key, kind, CASE WHEN lost(key) THEN NULL ELSE value END FROM preferences "
                            "ORDER BY key DESC"
                          : "SELECT key, kind, CASE WHEN lost(key) THEN NULL ELSE value END FROM preferences "
                            "ORDER BY key";
    std::optional<std::string> stuckAfter;
    std::string marked;
    for (;;) {
        Statement scan = PrepareStatement(db, sql);
        if (!scan)
            return false;
        std::optional<std::string> last;
        int rc = SQLITE_ROW;
        while ((rc = sqlite3_step(scan.get())) == SQLITE_ROW) {
            std::string key = KeyOf(scan.get());
            if (rows.count(key) != 0) {
                if (descending)
                    return true;
                last = std::move(key);
                continue;
            }
            if (lost.count(key) == 0) {
                rows.emplace(key,
                             SalvagedRow{OwnedValue(sqlite3_value_dup(sqlite3_column_value(scan.get(), 1))),
                                         OwnedValue(sqlite3_value_dup(sqlite3_column_value(scan.get(), 2)))});
            }
            last = std::move(key);
        }
        if (rc == SQLITE_DONE)
            return true;
        if (!marked.empty() && stuckAfter == last) {
            lost.erase(marked); // the value was not the trouble; the page is
            return false;
        }
        // The key the scan could not get past: the next one the key walks found.
        std::optional<std::string> next;
        if (!descending) {
            auto it = last ? keys.upper_bound(*last) : keys.begin();
            if (it != keys.end())
                next = *it;
        } else {
            auto it = last ? keys.lower_bound(*last) : keys.end();
            if (it != keys.begin())
                next = *std::prev(it);
        }
        if (!next || lost.count(*next) != 0)
            return false;
        marked = std::move(*next);
        lost.insert(marked);
        stuckAfter = last;
    }
}

} // namespace

SalvageReport SalvageStoreRows(const std::filesystem::path& damaged, sqlite3* fresh) {
    SalvageReport report;
    sqlite3* raw = nullptr;
    const std::string uri = FileUri(damaged) + "?mode=ro";
    const int rc = sqlite3_open_v2(uri.c_str(), &raw,
                                   SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    Connection db(raw);
    if (rc != SQLITE_OK)
        return report;
    // The keys alone lie in the index pages, so a bad value does not stop this walk; a bad index page does.
    std::set<std::string> keys;
    const bool forward = CollectKeys(db.get(), "SELECT key FROM preferences ORDER BY key", keys);
    if (keys.empty() && !forward && sqlite3_errcode(db.get()) != SQLITE_CORRUPT)
        return report; // not a table of ours, or nothing readable at all
    report.readable = true;
    if (!forward) {
        // Past the bad page from the other end, until the walks meet or that end is bad too.
        CollectKeys(db.get(), "SELECT key FROM preferences ORDER BY key DESC", keys);
        report.unreadablePages = true;
    }

    std::set<std::string> lost;
    sqlite3_create_function(db.get(), "lost", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, &lost, IsLost, nullptr,
                            nullptr);
    std::map<std::string, SalvagedRow> rows;
    if (!ScanRows(db.get(), false, keys, lost, rows)) {
        report.unreadablePages = true;
        ScanRows(db.get(), true, keys, lost, rows);
    }
    for (const std::string& key : keys)
        if (rows.count(key) == 0)
            report.lostKeys.push_back(key);

    Statement insert = PrepareStatement(fresh, UpsertSql);
    // Numbers first: they are the stars, times, points and unlocks.
    for (const bool texts : {false, true}) {
        std::vector<std::string> copied;
        const bool begun = insert && Exec(fresh, "BEGIN IMMEDIATE");
        for (const auto& [key, row] : rows) {
            const int type = sqlite3_value_type(row.value.get());
            if ((type == SQLITE_TEXT || type == SQLITE_BLOB) != texts)
                continue;
            sqlite3_reset(insert.get());
            if (begun &&
                sqlite3_bind_text64(insert.get(), 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8) ==
                    SQLITE_OK &&
                sqlite3_bind_value(insert.get(), 2, row.kind.get()) == SQLITE_OK &&
                sqlite3_bind_value(insert.get(), 3, row.value.get()) == SQLITE_OK &&
                sqlite3_step(insert.get()) == SQLITE_DONE) {
                copied.push_back(key);
            } else {
                report.lostKeys.push_back(key);
            }
        }
        if (begun && Exec(fresh, "COMMIT")) {
            report.kept += copied.size();
        } else {
            if (begun)
                Exec(fresh, "ROLLBACK");
            report.lostKeys.insert(report.lostKeys.end(), copied.begin(), copied.end());
        }
    }
    return report;
}

std::string DescribeSalvage(const SalvageReport& report) {
    if (!report.readable)
        return "nothing in it could be read";
    std::string line = "kept " + std::to_string(report.kept) + " values";
    if (!report.lostKeys.empty()) {
        line += ", lost " + std::to_string(report.lostKeys.size()) + " (";
        for (std::size_t i = 0; i < report.lostKeys.size() && i < 8; ++i)
            line += (i > 0 ? ", " : "") + report.lostKeys[i];
        line += report.lostKeys.size() > 8 ? ", …)" : ")";
    }
    if (report.unreadablePages)
        line += "; keys on unreadable pages are lost";
    return line;
}

} // namespace host
