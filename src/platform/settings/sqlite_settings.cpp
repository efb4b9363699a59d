#include "platform/settings/sqlite_settings.h"

#include <sqlite3.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <system_error>

#include "platform/engine/log.h"
#include "platform/engine/runtime.h"

namespace platform {
namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS settings ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind INTEGER NOT NULL,"
    " value) WITHOUT ROWID";

// Runs one statement that returns no rows the caller needs.
int run(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

bool stepDone(sqlite3_stmt* statement) {
    int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    return rc == SQLITE_DONE;
}

void bindText(sqlite3_stmt* statement, int index, std::string_view text) {
    sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

std::string columnText(sqlite3_stmt* statement, int column) {
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string(text, size_t(sqlite3_column_bytes(statement, column))) : std::string();
}

// Reads a row's value as the kind it claims; false when the row does not hold that kind.
bool readValue(sqlite3_stmt* row, Settings::Kind& kind, int32_t& i, float& f, std::string& s) {
    int64_t claimed = sqlite3_column_int64(row, 1);
    int type = sqlite3_column_type(row, 2);
    switch (claimed) {
        case int64_t(Settings::Kind::Int): {
            if (type != SQLITE_INTEGER) return false;
            int64_t v = sqlite3_column_int64(row, 2);
            if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return false;
            kind = Settings::Kind::Int;
            i = int32_t(v);
            return true;
        }
        case int64_t(Settings::Kind::Float):
            // SQLite keeps a NaN as NULL.
            if (type != SQLITE_FLOAT && type != SQLITE_INTEGER && type != SQLITE_NULL) return false;
            kind = Settings::Kind::Float;
            f = type == SQLITE_NULL ? std::numeric_limits<float>::quiet_NaN() : float(sqlite3_column_double(row, 2));
            return true;
        case int64_t(Settings::Kind::String):
            if (type != SQLITE_TEXT) return false;
            kind = Settings::Kind::String;
            s = columnText(row, 2);
            return true;
        default:
            return false;
    }
}

constexpr const char* kLocked = "locked by another process";

std::string asidePath(const std::string& path) {
    std::error_code ec;
    std::string aside = path + ".damaged";
    for (int n = 2; std::filesystem::exists(aside, ec); ++n) aside = path + ".damaged-" + std::to_string(n);
    return aside;
}

}  // namespace

SqliteSettings::SqliteSettings() = default;

SqliteSettings::~SqliteSettings() {
    commit();
    close();
}

bool SqliteSettings::open(const std::string& path) {
    commit();
    close();
    reset();
    path_ = path;
    std::string problem = path.empty() ? "no file named" : openDatabase(path);
    if (!problem.empty() && problem != kLocked && setAside(path, problem)) problem = openDatabase(path);
    if (problem.empty()) {
        trackChanges(true);
        return true;
    }
    engine::log("Stored settings: cannot use ", path, " (", problem, "); settings are kept in memory only this time");
    trackChanges(false);
    return false;
}

std::string SqliteSettings::openDatabase(const std::string& path) {
    std::string problem;
    int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) {
        // Check before anything writes to the file, so a damaged one is set aside untouched.
        sqlite3_busy_timeout(db_, 200);
        sqlite3_stmt* check = nullptr;
        rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr);
        if (rc == SQLITE_OK && (rc = sqlite3_step(check)) == SQLITE_ROW) {
            rc = SQLITE_OK;
            if (columnText(check, 0) != "ok") problem = "integrity check failed";
        }
        sqlite3_finalize(check);
    }
    if (rc == SQLITE_OK && problem.empty()) rc = run(db_, "PRAGMA journal_mode=WAL");
    // Commits survive the app being killed; only a power loss may drop the last few.
    if (rc == SQLITE_OK && problem.empty()) rc = run(db_, "PRAGMA synchronous=NORMAL");
    if (rc == SQLITE_OK && problem.empty()) rc = run(db_, kSchema);
    if (rc == SQLITE_OK && problem.empty())
        rc = sqlite3_prepare_v3(db_,
                                "INSERT INTO settings (key, kind, value) VALUES (?1, ?2, ?3)"
                                " ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                                -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr);
    if (rc == SQLITE_OK && problem.empty())
        rc = sqlite3_prepare_v3(db_, "DELETE FROM settings WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT, &remove_,
                                nullptr);
    if (rc == SQLITE_OK && problem.empty())
        rc = sqlite3_prepare_v3(db_, "DELETE FROM settings", -1, SQLITE_PREPARE_PERSISTENT, &removeAll_, nullptr);
    if (rc == SQLITE_OK && problem.empty()) rc = loadAll();
    if (rc == SQLITE_OK && problem.empty()) {
        // From now on a busy file must not stall a frame: the commit fails and is retried.
        sqlite3_busy_timeout(db_, 0);
        return {};
    }

    // Another process holding the file does not make it damaged: leave it where it is.
    if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
        problem = kLocked;
    else if (problem.empty())
        problem = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    close();
    reset();
    return problem;
}

int SqliteSettings::loadAll() {
    sqlite3_stmt* rows = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM settings", -1, &rows, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(rows)) == SQLITE_ROW) {
        Value value;
        std::string key = columnText(rows, 0);
        if (readValue(rows, value.kind, value.i, value.f, value.s))
            load(std::move(key), std::move(value));
        else
            engine::log("Stored settings: ignoring the unreadable value stored under \"", key, "\"");
    }
    sqlite3_finalize(rows);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

bool SqliteSettings::setAside(const std::string& path, const std::string& reason) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return false;
    std::string aside = asidePath(path);
    std::filesystem::rename(path, aside, ec);
    if (ec) {
        engine::log("Stored settings: ", path, " cannot be used (", reason, ") nor moved to ", aside, " (",
                    ec.message(), ")");
        return false;
    }
    // The journal belongs to the damaged file: keep it with that file, never apply it to a new one.
    std::error_code ignored;
    std::filesystem::rename(path + "-wal", aside + "-wal", ignored);
    std::filesystem::remove(path + "-shm", ignored);
    engine::log("Stored settings: ", path, " is damaged (", reason, "); moved it to ", aside,
                " and starting from empty settings");
    return true;
}

void SqliteSettings::close() {
    for (sqlite3_stmt** s : {&upsert_, &remove_, &removeAll_}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

void SqliteSettings::attach(engine::Runtime& runtime) {
    if (!link_) link_ = std::make_shared<Link>(Link{this});
    runtime.onEndOfFrame([link = std::weak_ptr<Link>(link_)] {
        // The link goes away with the store, so a runtime that outlives it commits nothing.
        if (auto l = link.lock()) l->store->commit();
    });
}

void SqliteSettings::save() { commit(); }

bool SqliteSettings::commit() {
    if (!hasChanges()) return true;
    if (!db_) {
        clearChanges();
        return false;
    }
    bool ok = run(db_, "BEGIN IMMEDIATE") == SQLITE_OK;
    if (ok && wiped()) ok = stepDone(removeAll_);
    for (Map::value_type* change : changes()) {
        if (!ok) break;
        const auto& [key, entry] = *change;
        if (!entry.present) {
            bindText(remove_, 1, key);
            ok = stepDone(remove_);
            continue;
        }
        bindText(upsert_, 1, key);
        sqlite3_bind_int(upsert_, 2, int(entry.value.kind));
        switch (entry.value.kind) {
            case Kind::Int: sqlite3_bind_int(upsert_, 3, entry.value.i); break;
            case Kind::Float: sqlite3_bind_double(upsert_, 3, double(entry.value.f)); break;
            case Kind::String: bindText(upsert_, 3, entry.value.s); break;
        }
        ok = stepDone(upsert_);
    }
    if (ok) ok = run(db_, "COMMIT") == SQLITE_OK;
    if (!ok) {
        // Keep the changes pending and try again at the next commit.
        if (!failing_) engine::log("Stored settings: cannot write ", path_, " (", sqlite3_errmsg(db_), "); will retry");
        failing_ = true;
        if (!sqlite3_get_autocommit(db_)) run(db_, "ROLLBACK");
        return false;
    }
    if (failing_) engine::log("Stored settings: writing ", path_, " works again");
    failing_ = false;
    clearChanges();
    return true;
}

}  // namespace platform
