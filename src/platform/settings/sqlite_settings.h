#pragma once
// Stored settings kept in a SQLite database file.
//
// Every value is read into memory when the file is opened; reads are served from memory and
// writes are visible at once. The writes of one frame are committed together in one transaction
// at the end of the frame (attach to the runtime), on save(), when the runtime quits and when the
// store is destroyed, so a crash loses at most the writes of the frame in progress.
//
// A file that SQLite finds damaged (malformed, or not a database) is renamed aside (the log line
// names both files) and the game starts from an empty store at the same path. A sound file that
// cannot be written (a full disk, a read-only folder, an I/O error, a lock, a folder in the place
// of its journal) stays where it is: it is read as it is, and nothing of this session is saved.
// A failed commit keeps its writes and is tried again at the end of the next frame.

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
    // held. Returns false when no database could be read at all; the store then keeps working in
    // memory and says so in the log.
    bool open(const std::string& path);
    bool isOpen() const { return db_ != nullptr; }
    // The file is read but cannot be written this session.
    bool isReadOnly() const { return readOnly_; }
    // Writes are waiting that the last commit could not save.
    bool hasUnsavedChanges() const { return failing_ && hasChanges(); }
    const std::string& path() const { return path_; }

    // Commits at the end of every frame of `runtime` (and when it quits).
    void attach(engine::Runtime& runtime);

    void save() override;

private:
    struct Link {
        SqliteSettings* store;
    };

    enum class Mode { ReadWrite, ReadOnly, Immutable };
    // Opens and loads the file; returns what went wrong (and SQLite's `code`), or an empty text.
    std::string openDatabase(const std::string& path, Mode mode, int& code);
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
    bool readOnly_ = false;
    int failures_ = 0;  // commits failed in a row
};

}  // namespace platform
