// Salvage walks the key index forwards and then backwards, so one bad page costs only the rows on it, and
// reads each value on its own, so one bad overflow page costs only its own value.
#include "host/prefs/store_salvage.hpp"

#include "host/prefs/sqlite_handles.hpp"

#include <set>
#include <sqlite3.h>

namespace host {

namespace {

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
    return uri + "?mode=ro";
}

// Keys in index order until the walk ends or meets a page it cannot read; false in that second case.
bool CollectKeys(sqlite3* db, const char* sql, std::set<std::string>& keys) {
    Statement walk = PrepareStatement(db, sql);
    if (!walk) {
        return false;
    }
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(walk.get())) == SQLITE_ROW) {
        const auto* text = static_cast<const char*>(sqlite3_column_blob(walk.get(), 0));
        const int bytes = sqlite3_column_bytes(walk.get(), 0);
        // Walking backwards, meeting a key the forward walk found means the two walks have met.
        if (!keys.emplace(text != nullptr ? text : "", static_cast<std::size_t>(bytes)).second) {
            return true;
        }
    }
    return rc == SQLITE_DONE;
}

bool Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

} // namespace

SalvageReport SalvageStoreRows(const std::filesystem::path& damaged, sqlite3* fresh) {
    SalvageReport report;
    sqlite3* raw = nullptr;
    const std::string uri = FileUri(damaged);
    const int rc = sqlite3_open_v2(uri.c_str(), &raw,
                                   SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    Connection db(raw);
    if (rc != SQLITE_OK) {
        return report;
    }
    std::set<std::string> keys;
    const bool forward = CollectKeys(db.get(), "SELECT key FROM preferences ORDER BY key", keys);
    if (keys.empty() && !forward && sqlite3_errcode(db.get()) != SQLITE_CORRUPT) {
        return report; // not a table of ours, or nothing readable at all
    }
    report.readable = true;
    if (!forward) {
        // Past the bad page from the other end, until the walks meet or that end is bad too.
        CollectKeys(db.get(), "SELECT key FROM preferences ORDER BY key DESC", keys);
        report.unreadablePages = true;
    }

    Statement insert =
        PrepareStatement(fresh, "INSERT OR REPLACE INTO preferences(key, kind, value) VALUES(?1, ?2, ?3)");
    if (!insert) {
        report.lostKeys.assign(keys.begin(), keys.end());
        return report;
    }
    // Numbers first: they are the stars, times, points and unlocks.
    for (const bool texts : {false, true}) {
        if (!Exec(fresh, "BEGIN IMMEDIATE")) {
            break;
        }
        std::vector<std::string> copied;
        for (const std::string& key : keys) {
            Statement read = PrepareStatement(db.get(), "SELECT kind, value FROM preferences WHERE key = ?1");
            // The step reads the whole row, overflow pages included, so a bad one fails it here.
            if (!read ||
                sqlite3_bind_text64(read.get(), 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8) !=
                    SQLITE_OK ||
                sqlite3_step(read.get()) != SQLITE_ROW) {
                if (texts) {
                    report.lostKeys.push_back(key);
                }
                continue;
            }
            const int type = sqlite3_column_type(read.get(), 1);
            const bool isText = type == SQLITE_TEXT || type == SQLITE_BLOB;
            if (isText != texts) {
                continue;
            }
            sqlite3_reset(insert.get());
            sqlite3_bind_text64(insert.get(), 1, key.data(), key.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
            sqlite3_bind_value(insert.get(), 2, sqlite3_column_value(read.get(), 0));
            sqlite3_bind_value(insert.get(), 3, sqlite3_column_value(read.get(), 1));
            if (sqlite3_step(insert.get()) == SQLITE_DONE) {
                copied.push_back(key);
            } else {
                report.lostKeys.push_back(key);
            }
        }
        if (Exec(fresh, "COMMIT")) {
            report.kept += copied.size();
        } else {
            Exec(fresh, "ROLLBACK");
            report.lostKeys.insert(report.lostKeys.end(), copied.begin(), copied.end());
        }
    }
    return report;
}

std::string DescribeSalvage(const SalvageReport& report) {
    if (!report.readable) {
        return "nothing in it could be read";
    }
    std::string line = "kept " + std::to_string(report.kept) + " values";
    if (!report.lostKeys.empty()) {
        line += ", lost " + std::to_string(report.lostKeys.size()) + " (";
        for (std::size_t i = 0; i < report.lostKeys.size() && i < 8; ++i) {
            line += (i > 0 ? ", " : "") + report.lostKeys[i];
        }
        line += report.lostKeys.size() > 8 ? ", …)" : ")";
    }
    if (report.unreadablePages) {
        line += "; keys on unreadable pages are lost";
    }
    return line;
}

} // namespace host
