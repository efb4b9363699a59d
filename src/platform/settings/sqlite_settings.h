#pragma once
// Stored settings kept in a SQLite database file.
//
// Every value is read into memory when the file is opened; reads are served from memory and
// writes are visible at once. The writes of one frame are committed together in one transaction
// at the end of the frame (attach to the runtime), on save(), when the runtime quits and when the
// store is destroyed, so a crash loses at most the writes of the frame in progress.
//
// A file that cannot be opened or does not read as an intact settings database is renamed aside
// (the log line names both files) and the game starts from an empty store at the same path.

#include <memory>
#include <string>

#include "platform/settings/settings.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {
class Runtime;
}

namespace platform {

class SqliteSettings : public Settings {
public:
    SqliteSettings();
    ~SqliteSettings() override;

    // Opens (or creates) the database at `path` and loads its values, replacing what this store
    // held. Returns false when no database could be used at all; the store then keeps working in
    // memory and says so in the log.
    bool open(const std::string& path);
    bool isOpen() const { return db_ != nullptr; }
    const std::string& path() const { return path_; }

    // Commits at the end of every frame of `runtime` (and when it quits).
    void attach(engine::Runtime& runtime);

    void save() override;

private:
    struct Link {
        SqliteSettings* store;
    };

    // Opens and loads the file; returns what went wrong, or an empty text.
    std::string openDatabase(const std::string& path);
    int loadAll();
    // Renames a damaged file aside; false when there was no file or it could not be moved.
    bool setAside(const std::string& path, const std::string& reason);
    void close();
    bool commit();

    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* remove_ = nullptr;
    sqlite3_stmt* removeAll_ = nullptr;
    std::string path_;
    std::shared_ptr<Link> link_;
    bool failing_ = false;  // the last commit failed; the changes stay pending
};

}  // namespace platform
