// The stored progress through storage faults, on the real program: a full disk, a read-only data
// folder, a folder where the journal goes, an empty database, a damaged journal. Only a file that
// SQLite finds damaged is set aside; whatever else goes wrong, the stored progress stays on disk,
// is shown when it can be read, and a session that could not save says so and exits with 3.

#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <fstream>

#include <sqlite3.h>

#include "platform/engine/log.h"
#include "platform/engine/runtime.h"
#include "platform/files/data_files.h"
#include "platform/settings/sqlite_settings.h"
#include "program/program_run.h"

namespace {

using program_test::countLines;
using program_test::ProgramRun;
using program_test::runAndKill;
using program_test::runProgram;
using program_test::ScratchDir;
using program_test::SmallDisk;

constexpr int kExitUnsaved = 3;

// Runs a scenario on the data folder `data`.
ProgramRun scenario(const std::string& data, const std::string& text) {
    // Beside the temporary folders, not on the disk under test.
    ScratchDir scripts("storage-script");
    const std::string script = scripts.path + "/s.scenario";
    std::ofstream(script) << text;
    return runProgram({"--headless", "--seed", "1", "--data-dir", data, "--script", script});
}

// Plays into the menu and stores a balance the later runs look for.
void storeProgress(const std::string& data) {
    const auto run = scenario(data, "set int Tutorial 1\nset int TotalCoins 123\nwait 2\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
}

constexpr const char* kProgressShown = "wait 2\nexpect setting.int.TotalCoins == 123\n";

TEST(StorageFaults, AFullDiskKeepsTheDatabaseSaysProgressWasNotSavedAndExitsNonZero) {
    SmallDisk disk("full", 2048);
    if (!disk.mounted) GTEST_SKIP() << "no right to mount a small disk here";
    const std::string data = disk.path + "/data";
    storeProgress(data);
    disk.fill();

    const auto full = scenario(data, std::string(kProgressShown) + "set int TotalCoins 200\nwait 1\n");
    EXPECT_EQ(full.exitCode, kExitUnsaved) << full.err;
    EXPECT_NE(full.err.find("progress could not be saved"), std::string::npos) << full.err;
    EXPECT_FALSE(std::filesystem::exists(data + "/settings.sqlite.damaged")) << full.err;

    disk.unfill();
    const auto freed = scenario(data, kProgressShown);
    EXPECT_EQ(freed.exitCode, 0) << freed.err;
}

// Within one session: commits fail while the disk is full, keep their values and are tried
// again every frame; once room is made, the next one saves everything.
TEST(StorageFaults, CommitsThatFailOnAFullDiskAreRetriedUntilRoomIsMade) {
    SmallDisk disk("retry", 1024);
    if (!disk.mounted) GTEST_SKIP() << "no right to mount a small disk here";
    const std::string path = disk.path + "/settings.sqlite";
    engine::Runtime runtime;
    platform::SqliteSettings store;
    ASSERT_TRUE(store.open(path));
    store.attach(runtime);
    store.setInt("TotalCoins", 1);
    runtime.step(0.02f);
    disk.fill();

    engine::LogCapture log;
    for (int i = 0; i < 200; ++i) {
        store.setString("Note" + std::to_string(i), std::string(500, 'n'));
        store.setInt("TotalCoins", 2 + i);
        runtime.step(0.02f);
    }
    EXPECT_TRUE(store.hasUnsavedChanges());
    EXPECT_EQ(log.lines().size(), 1u) << "said once";
    EXPECT_NE(log.lines().at(0).find("progress could not be saved, will retry"), std::string::npos);
    EXPECT_EQ(store.getInt("TotalCoins"), 201);

    disk.unfill();
    runtime.step(0.02f);
    EXPECT_FALSE(store.hasUnsavedChanges());
    EXPECT_TRUE(log.contains("works again"));
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* q = nullptr;
    sqlite3_prepare_v2(db, "SELECT value FROM settings WHERE key = 'TotalCoins'", -1, &q, nullptr);
    ASSERT_EQ(sqlite3_step(q), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(q, 0), 201);
    sqlite3_finalize(q);
    sqlite3_close(db);
}

// Downloads and kept copies are written only while the disk keeps room to spare after them.
TEST(StorageFaults, NothingIsWrittenWhenTheDiskIsShortOfSpace) {
    SmallDisk disk("short", 6 * 1024);
    if (!disk.mounted) GTEST_SKIP() << "no right to mount a small disk here";
    const std::string path = disk.path + "/NativeGifAds_0.mp4";
    engine::LogCapture log;
    EXPECT_FALSE(platform::files::writeAtomically(path, std::string(3 << 20, 'v')));
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_FALSE(std::filesystem::exists(platform::files::temporaryPathFor(path)));
    EXPECT_TRUE(log.contains("not writing " + path));
    EXPECT_TRUE(platform::files::writeAtomically(path, std::string(1 << 20, 'v')));
    EXPECT_EQ(std::filesystem::file_size(path), 1u << 20);
}

TEST(StorageFaults, TheJournalStaysSmallOnASmallDiskThroughALongPlay) {
    SmallDisk disk("journal", 2048);
    if (!disk.mounted) GTEST_SKIP() << "no right to mount a small disk here";
    const std::string data = disk.path + "/data";
    const auto run =
        runProgram({"--headless", "--autoplay", "--seconds", "120", "--seed", "3", "--data-dir", data});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(countLines(run.err, "cannot write"), 0) << run.err;
    std::error_code ec;
    const auto journal = std::filesystem::file_size(data + "/settings.sqlite-wal", ec);
    if (!ec) EXPECT_LE(journal, 600u * 1024);
}

TEST(StorageFaults, AReadOnlyFolderOrAFolderForTheJournalShowsTheStoredProgressAndSaysItCannotBeSaved) {
    {
        SmallDisk disk("readonly", 2048);
        if (!disk.mounted) GTEST_SKIP() << "no right to mount a small disk here";
        const std::string data = disk.path + "/data";
        storeProgress(data);
        ASSERT_TRUE(disk.remountReadOnly());
        const auto run = scenario(data, std::string(kProgressShown) + "set int TotalCoins 124\nwait 1\n");
        EXPECT_EQ(run.exitCode, kExitUnsaved) << run.err;
        EXPECT_EQ(countLines(run.err, "progress cannot be saved"), 1) << run.err;
    }
    ScratchDir data("journal-folder");
    storeProgress(data.path);
    std::filesystem::remove(data.path + "/settings.sqlite-wal");
    std::filesystem::create_directory(data.path + "/settings.sqlite-wal");
    const auto run = scenario(data.path, std::string(kProgressShown) + "set int TotalCoins 124\nwait 1\n");
    EXPECT_EQ(run.exitCode, kExitUnsaved) << run.err;
    EXPECT_EQ(countLines(run.err, "progress cannot be saved"), 1) << run.err;
    EXPECT_FALSE(std::filesystem::exists(data.path + "/settings.sqlite.damaged"));
}

TEST(StorageFaults, AnEmptyDatabaseOrADamagedJournalIsSaidInTheLog) {
    {
        ScratchDir data("empty-db");
        std::ofstream(data.path + "/settings.sqlite");
        const auto run = runProgram({"--headless", "--seconds", "1", "--data-dir", data.path});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(countLines(run.err, "settings.sqlite is empty"), 1) << run.err;
    }
    // Killed while playing, the journal still holds the last commits; a flipped byte in its last
    // frame loses them, and the next start says so.
    ScratchDir data("damaged-journal");
    storeProgress(data.path);
    const auto killed = runAndKill({"--headless", "--autoplay", "--seconds", "1e4", "--data-dir", data.path}, 1.5);
    ASSERT_EQ(killed.signal, SIGKILL);
    const std::string wal = data.path + "/settings.sqlite-wal";
    std::fstream journal(wal, std::ios::in | std::ios::out | std::ios::binary);
    journal.seekg(0, std::ios::end);
    const auto size = int64_t(journal.tellg());
    ASSERT_GT(size, 4096 + 32) << "the journal holds frames";
    journal.seekp(size - 100);
    journal.put('\x5a');
    journal.close();
    const auto run = runProgram({"--headless", "--seconds", "1", "--data-dir", data.path});
    EXPECT_EQ(countLines(run.err, "journal " + data.path + "/settings.sqlite-wal is damaged"), 1) << run.err;
}

}  // namespace
