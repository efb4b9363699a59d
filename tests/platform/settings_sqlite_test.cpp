/*
 * Puts the SQLite-backed settings store through reopening, commits at the end of a frame, a killed
 * process, damaged files, odd rows, a locked file and an unusable folder. Writes show in the
 * getters at once and reach the file on save(), at the end of a frame or on quit() of an attached
 * runtime, or when the store is destroyed. The tests therefore look at both sides: the getters for
 * what the game sees, and a separate connection or a reopened store for what is on disk.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "platform/engine/log.h"
#include "platform/engine/stepping.h"
#include "platform/settings/sqlite_settings.h"
#include "settings_temp_folder.h"

using platform::SqliteSettings;

namespace {

// Members are public because the damage cases below use them through a reference to this class.
// The folder must be declared before the path, which is built from it.
class SqliteSettingsTest : public testing::Test {
public:
    TempFolder folder;
    std::string path = folder.file("settings.sqlite");

    // What another reader of the file sees under `key`, or "-" when there is no such row.
    std::string storedOnDisk(const std::string& key) {
        sqlite3* db = nullptr;
        std::string result = "-";
        // Opened read-only, so that a check can neither create nor change the file. A failed open
        // gives "-" too.
        if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* q = nullptr;
            sqlite3_prepare_v2(db, "SELECT value FROM settings WHERE key = ?1", -1, &q, nullptr);
            sqlite3_bind_text(q, 1, key.c_str(), int(key.size()), SQLITE_TRANSIENT);
            // SQLite converts numbers to text here, so a stored 10 comes back as "10". The text
            // belongs to the statement and must be copied before sqlite3_finalize().
            if (sqlite3_step(q) == SQLITE_ROW) result = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
            sqlite3_finalize(q);
        }
        // Needed after a failed open as well, since SQLite usually hands out a handle even then.
        sqlite3_close(db);
        return result;
    }

    // Overwrites bytes in place and keeps the length of the file. A failed assertion leaves only
    // this helper, not the test that called it.
    void corrupt(const std::string& bytes, size_t at) {
        std::string content = TempFolder::read(path);
        ASSERT_GT(content.size(), at + bytes.size());
        content.replace(at, bytes.size(), bytes);
        TempFolder::write(path, content);
    }
};

TEST_F(SqliteSettingsTest, ReopenKeepsEveryKindAndDeletions) {
    {
        SqliteSettings store;
        ASSERT_TRUE(store.open(path));
        store.setInt("TotalCoins", 250);
        store.setFloat("MagnetPower", 14.0f);
        // SQLite turns a NaN bound as a double into NULL, so getting it back takes more than
        // storing the number.
        store.setFloat("nan", std::nanf(""));
        store.setString("Indexes", "4,0,6");
        store.setString("it's; DROP TABLE settings; --", "'); DELETE FROM settings; --");
        store.setInt("Gone", 1);
        // Puts "Gone" into the file first, so the later deletion has to remove a real row and not
        // just drop a pending write.
        store.save();
        store.deleteKey("Gone");
    }  // destruction commits the delete
    SqliteSettings store;
    ASSERT_TRUE(store.open(path));
    EXPECT_EQ(store.getInt("TotalCoins"), 250);
    EXPECT_EQ(store.getFloat("MagnetPower"), 14.0f);
    EXPECT_TRUE(std::isnan(store.getFloat("nan")));
    EXPECT_EQ(store.getString("Indexes"), "4,0,6");
    EXPECT_EQ(store.getString("it's; DROP TABLE settings; --"), "'); DELETE FROM settings; --");
    EXPECT_FALSE(store.hasKey("Gone"));
    EXPECT_EQ(store.getInt("MagnetPower", -1), -1);  // still the float kind
    // Six keys were written and one was deleted.
    EXPECT_EQ(store.size(), 5u);
}

TEST_F(SqliteSettingsTest, DeleteAllThenWritesInOneCommit) {
    {
        SqliteSettings store;
        ASSERT_TRUE(store.open(path));
        store.setInt("A", 1);
        store.setInt("B", 2);
        store.save();
        // The wipe and the new value of B share one commit, so their order matters: clearing after
        // writing B would lose the 3, and leaving out the clearing would bring A back.
        store.deleteAll();
        store.setInt("B", 3);
        store.save();
    }
    SqliteSettings store;
    ASSERT_TRUE(store.open(path));
    EXPECT_FALSE(store.hasKey("A"));
    EXPECT_EQ(store.getInt("B"), 3);
}

TEST_F(SqliteSettingsTest, WritesOfAFrameReachTheFileAtTheEndOfThatFrame) {
    engine::Runtime runtime;
    SqliteSettings store;
    ASSERT_TRUE(store.open(path));
    store.attach(runtime);

    store.setInt("TotalCoins", 10);
    store.setString("Indexes", "1,2,3");
    EXPECT_EQ(store.getInt("TotalCoins"), 10);  // visible at once to the game
    EXPECT_EQ(storedOnDisk("TotalCoins"), "-");  // not yet in the file
    runtime.step(0.02f);
    EXPECT_EQ(storedOnDisk("TotalCoins"), "10");
    EXPECT_EQ(storedOnDisk("Indexes"), "1,2,3");

    store.setInt("TotalCoins", 11);
    runtime.quit();  // quitting commits too
    EXPECT_EQ(storedOnDisk("TotalCoins"), "11");
}

TEST_F(SqliteSettingsTest, StoreGoneBeforeTheRuntimeIsSafe) {
    engine::Runtime runtime;
    {
        SqliteSettings store;
        ASSERT_TRUE(store.open(path));
        store.attach(runtime);
        store.setInt("A", 1);
    }
    // The store is already destroyed, so this passes only if the runtime no longer calls into it.
    // The value of A got to the file through the destructor.
    engine::frames(runtime, 2);
    runtime.quit();
    EXPECT_EQ(storedOnDisk("A"), "1");
}

TEST_F(SqliteSettingsTest, KilledRightAfterACommittedFrameKeepsThatFrame) {
    // The child inherits a copy of any unflushed output and could print it a second time.
    fflush(nullptr);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        engine::setLogToStderr(false);
        engine::Runtime runtime;
        auto* store = new SqliteSettings;  // never destroyed: the process dies first
        // The child must not return into the test runner, so it leaves through _exit() or the
        // signal. Code 2 means the store did not open, 3 that the signal did not end the process.
        if (!store->open(path)) _exit(2);
        store->attach(runtime);
        store->setInt("TotalCoins", 500);
        store->setString("DailyBonus", "-8585790760854775808");
        runtime.step(0.02f);
        store->setInt("TotalCoins", 501);  // the frame in progress
        store->setInt("Lost", 1);
        // SIGKILL cannot be caught, so no destructor or exit handler gets to commit the 501 or
        // "Lost".
        kill(getpid(), SIGKILL);
        _exit(3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;

    SqliteSettings store;
    ASSERT_TRUE(store.open(path));
    EXPECT_EQ(store.getInt("TotalCoins"), 500);
    EXPECT_EQ(store.getString("DailyBonus"), "-8585790760854775808");
    EXPECT_FALSE(store.hasKey("Lost"));
}

TEST_F(SqliteSettingsTest, DamagedFileIsSetAsideAndTheGameStartsEmpty) {
    struct Case {
        const char* name;
        std::function<void(SqliteSettingsTest&)> damage;
    };
    // The first case replaces the whole file, the second overwrites the first 8 bytes, and the
    // third puts 512 bytes of 0xff at offset 4112. The third leaves the header intact, so a check
    // of the header alone would not notice it.
    const Case cases[] = {
        {"not a database", [](SqliteSettingsTest& t) { TempFolder::write(t.path, std::string(4096, 'x')); }},
        {"torn header", [](SqliteSettingsTest& t) { t.corrupt("garbage!", 0); }},
        {"damaged page", [](SqliteSettingsTest& t) { t.corrupt(std::string(512, '\xff'), 4096 + 16); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ignored;
        // Without this, the file set aside by the previous case would already hold the name
        // checked below, and the next one would get a numbered name.
        std::filesystem::remove_all(folder.path(), ignored);
        std::filesystem::create_directories(folder.path());
        {
            // A file with enough rows to span several pages.
            SqliteSettings store;
            ASSERT_TRUE(store.open(path));
            // The values alone take 300 * 40 = 12000 bytes, so the file reaches past offset 4624,
            // where the third kind of damage ends.
            for (int i = 0; i < 300; ++i) store.setString("Key" + std::to_string(i), std::string(40, 'v'));
        }
        {
            // Fold the journal into the file so the damage hits the data itself.
            sqlite3* db = nullptr;
            sqlite3_open(path.c_str(), &db);
            sqlite3_exec(db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
            sqlite3_close(db);
        }
        c.damage(*this);
        const std::string damagedBytes = TempFolder::read(path);

        engine::LogCapture log;
        SqliteSettings store;
        // Opening succeeds despite the damage, because an empty database takes the place of the
        // file that was moved aside.
        EXPECT_TRUE(store.open(path));
        EXPECT_EQ(store.size(), 0u);
        const std::string aside = path + ".damaged";
        ASSERT_TRUE(log.contains(path + " is damaged")) << (log.lines().empty() ? "" : log.lines().back());
        EXPECT_TRUE(log.contains(aside));
        EXPECT_TRUE(TempFolder::read(aside) == damagedBytes);  // kept as it was, for a look later

        store.setInt("TotalCoins", 5);
        store.save();
        SqliteSettings reopened;
        // The first store is still open, so the value read here comes from its save() and not from
        // its destructor.
        ASSERT_TRUE(reopened.open(path));
        EXPECT_EQ(reopened.getInt("TotalCoins"), 5);
    }
}

TEST_F(SqliteSettingsTest, SecondDamagedFileDoesNotReplaceTheFirst) {
    TempFolder::write(path, std::string(4096, 'a'));
    { SqliteSettings store; store.open(path); }
    // Overwrites the new database that the first open left at this path. The name ending in
    // ".damaged" is taken by now, so this file gets the suffix "-2".
    TempFolder::write(path, std::string(4096, 'b'));
    { SqliteSettings store; store.open(path); }
    EXPECT_TRUE(TempFolder::read(path + ".damaged") == std::string(4096, 'a'));
    EXPECT_TRUE(TempFolder::read(path + ".damaged-2") == std::string(4096, 'b'));
}

TEST_F(SqliteSettingsTest, RowsOfTheWrongShapeAreSkippedAndKept) {
    {
        SqliteSettings store;
        ASSERT_TRUE(store.open(path));
        store.setInt("Good", 1);
    }
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    // A plain connection adds rows the store would not write: a number beyond the 32-bit range, a
    // row with 7 in the second column, and a text beside the same 1 that the number has.
    sqlite3_exec(db,
                 "INSERT INTO settings VALUES ('Huge', 1, 99999999999), ('Odd', 7, 1), ('Text', 1, 'abc')",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);

    engine::LogCapture log;
    SqliteSettings store;
    ASSERT_TRUE(store.open(path));
    EXPECT_EQ(store.getInt("Good"), 1);
    EXPECT_FALSE(store.hasKey("Huge"));
    EXPECT_FALSE(store.hasKey("Odd"));
    EXPECT_TRUE(log.contains("unreadable value stored under \"Text\""));
    // Saving after the load shows that a commit touches changed keys only; rewriting the whole
    // table would drop the skipped rows.
    store.setInt("Good", 2);
    store.save();
    EXPECT_EQ(storedOnDisk("Huge"), "99999999999");  // left alone
}

TEST_F(SqliteSettingsTest, BusyFileDelaysTheCommitWithoutLosingWrites) {
    engine::Runtime runtime;
    SqliteSettings store;
    ASSERT_TRUE(store.open(path));
    store.attach(runtime);

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock straight away, so the store cannot commit until the
    // rollback below.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    engine::LogCapture log;
    store.setInt("TotalCoins", 7);
    engine::frames(runtime, 3);
    EXPECT_EQ(log.lines().size(), 1u);  // said once, not every frame
    EXPECT_TRUE(log.contains("will retry"));
    EXPECT_EQ(store.getInt("TotalCoins"), 7);

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // No new write is made here: the pending 7 has to survive the failed commits and go out with
    // this frame.
    runtime.step(0.02f);
    EXPECT_TRUE(log.contains("works again"));
    EXPECT_EQ(storedOnDisk("TotalCoins"), "7");
}

TEST_F(SqliteSettingsTest, UnusableFolderKeepsSettingsInMemory) {
    engine::LogCapture log;
    SqliteSettings store;
    // SQLite creates a missing file but not missing folders, so this open has to fail.
    const std::string nowhere = folder.file("missing/folder/settings.sqlite");
    EXPECT_FALSE(store.open(nowhere));
    EXPECT_TRUE(log.contains("kept in memory only"));
    store.setInt("A", 1);
    store.deleteKey("A");
    store.setInt("B", 2);
    // With no database behind the store, writing, deleting and saving must still work and leave
    // the values in memory alone.
    store.save();
    EXPECT_EQ(store.getInt("B"), 2);
    EXPECT_FALSE(std::filesystem::exists(nowhere));
}

}  // namespace
