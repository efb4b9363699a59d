#include "platform/settings/sqlite_settings.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <system_error>
#include <vector>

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

// The journal is folded into the file once it holds this many pages, and cut back to this size
// afterwards, so it never takes more than a few hundred kilobytes of disk.
constexpr int kCheckpointPages = 64;
constexpr int64_t kJournalLimitBytes = 512 * 1024;
// While commits fail, the journal is folded and cut back every this many attempts.
constexpr int kCheckpointEveryFailures = 60;

// Only these mean the file itself is not a sound database; every other failure (a full disk, a
// read-only folder, an I/O error, a lock) leaves the file where it is.
bool isDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

uint32_t bigEndian32(const unsigned char* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// SQLite's journal checksum over `size` bytes (a multiple of 8), carried on from s[0], s[1].
void walChecksum(bool bigEndianWords, const unsigned char* data, size_t size, uint32_t s[2]) {
    for (size_t i = 0; i + 8 <= size; i += 8) {
        uint32_t x0, x1;
        if (bigEndianWords) {
            x0 = bigEndian32(data + i);
            x1 = bigEndian32(data + i + 4);
        } else {
            x0 = uint32_t(data[i]) | uint32_t(data[i + 1]) << 8 | uint32_t(data[i + 2]) << 16 | uint32_t(data[i + 3]) << 24;
            x1 = uint32_t(data[i + 4]) | uint32_t(data[i + 5]) << 8 | uint32_t(data[i + 6]) << 16 |
                 uint32_t(data[i + 7]) << 24;
        }
        s[0] += x0 + s[1];
        s[1] += x1 + s[0];
    }
}

// SQLite drops the frames of its journal from the first one that fails its checksum on, without
// a word. Frames of an earlier round of the journal (other salts) and a frame cut short by a kill
// are normal; a frame of this round with a wrong checksum is damage, and so is a torn header.
std::string journalDamage(const std::string& walPath) {
    std::FILE* file = std::fopen(walPath.c_str(), "rb");
    if (!file) return {};
    std::string problem;
    unsigned char header[32];
    const size_t got = std::fread(header, 1, sizeof header, file);
    if (got > 0 && got < sizeof header) problem = "its header is cut short";
    const uint32_t magic = got == sizeof header ? bigEndian32(header) : 0;
    if (got == sizeof header && magic != 0x377f0682 && magic != 0x377f0683) problem = "its header is not a journal's";
    if (problem.empty() && got == sizeof header) {
        const bool bigWords = magic == 0x377f0683;
        uint32_t sum[2] = {0, 0};
        walChecksum(bigWords, header, 24, sum);
        const uint32_t pageSize = bigEndian32(header + 8);
        if (sum[0] != bigEndian32(header + 24) || sum[1] != bigEndian32(header + 28)) {
            problem = "its header fails its checksum";
        } else if (pageSize >= 512 && pageSize <= 65536) {
            std::vector<unsigned char> frame(24 + pageSize);
            for (int index = 0; std::fread(frame.data(), 1, frame.size(), file) == frame.size(); ++index) {
                if (std::memcmp(frame.data() + 8, header + 16, 8) != 0) break;  // an earlier round
                walChecksum(bigWords, frame.data(), 8, sum);
                walChecksum(bigWords, frame.data() + 24, pageSize, sum);
                if (sum[0] != bigEndian32(frame.data() + 16) || sum[1] != bigEndian32(frame.data() + 20)) {
                    problem = "frame " + std::to_string(index + 1) + " fails its checksum";
                    break;
                }
            }
        }
    }
    std::fclose(file);
    return problem;
}

int64_t fileSize(const std::string& path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    return ec ? -1 : int64_t(size);
}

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
    readOnly_ = false;
    failing_ = false;
    failures_ = 0;
    if (path.empty()) {
        engine::log("Stored settings: no file named; settings are kept in memory only this time");
        trackChanges(false);
        return false;
    }
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        engine::log("Stored settings: ", path, " is a folder, not a database; progress is kept in memory only and ",
                    "cannot be saved");
        trackChanges(true);
        failing_ = true;
        return false;
    }
    if (fileSize(path) == 0) engine::log("Stored settings: ", path, " is empty; starting from empty settings");
    if (const std::string damage = journalDamage(path + "-wal"); !damage.empty())
        engine::log("Stored settings: the journal ", path, "-wal is damaged (", damage,
                    "); the commits written after the damage are lost");

    int code = SQLITE_OK;
    std::string problem = openDatabase(path, Mode::ReadWrite, code);
    if (!problem.empty() && isDamage(code) && setAside(path, problem)) problem = openDatabase(path, Mode::ReadWrite, code);
    if (problem.empty()) {
        trackChanges(true);
        return true;
    }
    // Not damaged, only not writable (a full disk, a read-only folder, a lock, a folder where the
    // journal goes): show what is stored, and say that it cannot be saved.
    trackChanges(true);
    failing_ = true;
    std::string readProblem = openDatabase(path, Mode::ReadOnly, code);
    if (!readProblem.empty()) {
        readProblem = openDatabase(path, Mode::Immutable, code);
        if (readProblem.empty() && fileSize(path + "-wal") > 0)
            engine::log("Stored settings: the journal ", path, "-wal cannot be read; its latest commits are not shown");
    }
    if (readProblem.empty()) {
        readOnly_ = true;
        engine::log("Stored settings: cannot write ", path, " (", problem,
                    "); the stored progress is shown, but progress cannot be saved this time");
        return true;
    }
    engine::log("Stored settings: cannot use ", path, " (", problem,
                "); settings are kept in memory only and progress cannot be saved this time");
    return false;
}

std::string SqliteSettings::openDatabase(const std::string& path, Mode mode, int& code) {
    std::string problem;
    int rc = SQLITE_OK;
    if (mode == Mode::ReadWrite) {
        rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    } else {
        // Read-only opens never create the file; "immutable" also reads past a journal that
        // cannot be opened.
        char* uri = sqlite3_mprintf("file:%q?mode=ro%s", path.c_str(), mode == Mode::Immutable ? "&immutable=1" : "");
        rc = sqlite3_open_v2(uri, &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        sqlite3_free(uri);
    }
    if (rc == SQLITE_OK) {
        // Check before anything writes to the file, so a damaged one is set aside untouched.
        sqlite3_busy_timeout(db_, 200);
        sqlite3_extended_result_codes(db_, 1);
        sqlite3_stmt* check = nullptr;
        rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr);
        if (rc == SQLITE_OK && (rc = sqlite3_step(check)) == SQLITE_ROW) {
            rc = SQLITE_OK;
            if (columnText(check, 0) != "ok") {
                problem = "integrity check failed";
                rc = SQLITE_CORRUPT;
            }
        }
        sqlite3_finalize(check);
    }
    if (mode == Mode::ReadWrite) {
        if (rc == SQLITE_OK) rc = run(db_, "PRAGMA journal_mode=WAL");
        // Commits survive the app being killed; only a power loss may drop the last few.
        if (rc == SQLITE_OK) rc = run(db_, "PRAGMA synchronous=NORMAL");
        if (rc == SQLITE_OK) {
            const std::string bounds = "PRAGMA wal_autocheckpoint=" + std::to_string(kCheckpointPages) +
                                       "; PRAGMA journal_size_limit=" + std::to_string(kJournalLimitBytes);
            rc = run(db_, bounds.c_str());
        }
        if (rc == SQLITE_OK) rc = run(db_, kSchema);
        if (rc == SQLITE_OK)
            rc = sqlite3_prepare_v3(db_,
                                    "INSERT INTO settings (key, kind, value) VALUES (?1, ?2, ?3)"
                                    " ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                                    -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr);
        if (rc == SQLITE_OK)
            rc = sqlite3_prepare_v3(db_, "DELETE FROM settings WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT,
                                    &remove_, nullptr);
        if (rc == SQLITE_OK)
            rc = sqlite3_prepare_v3(db_, "DELETE FROM settings", -1, SQLITE_PREPARE_PERSISTENT, &removeAll_, nullptr);
    }
    if (rc == SQLITE_OK) rc = loadAll();
    if (rc == SQLITE_OK) {
        // From now on a busy file must not stall a frame: the commit fails and is retried.
        sqlite3_busy_timeout(db_, 0);
        return {};
    }
    code = rc;
    if (problem.empty()) {
        const int primary = rc & 0xff;
        if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
            problem = "locked by another process";
        else
            problem = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    }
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
    if (!db_ || readOnly_) {
        // Nothing can take these writes: they stay pending, so the end says they were not saved.
        failing_ = true;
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
        if (!failing_)
            engine::log("Stored settings: cannot write ", path_, " (", sqlite3_errmsg(db_),
                        "); progress could not be saved, will retry");
        failing_ = true;
        if (!sqlite3_get_autocommit(db_)) run(db_, "ROLLBACK");
        // Folding the journal into the file and cutting it back may free the room a retry needs.
        if (failures_++ % kCheckpointEveryFailures == 0) run(db_, "PRAGMA wal_checkpoint(TRUNCATE)");
        return false;
    }
    if (failing_) engine::log("Stored settings: writing ", path_, " works again; progress is saved");
    failing_ = false;
    failures_ = 0;
    clearChanges();
    return true;
}

}  // namespace platform
