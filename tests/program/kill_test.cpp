// The program killed (SIGKILL) at random moments while it plays and buys: after every kill the
// database passes SQLite's integrity check, and what the player holds (coins plus what the coins
// bought) is never less than what was on disk just before the kill.

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <random>

#include "program/program_run.h"

namespace {

using program_test::runAndKill;
using program_test::runProgram;
using program_test::ScratchDir;

struct Stored {
    bool ok = false;  // the file opened and passed its integrity check
    double holdings = 0;
};

double numberAt(sqlite3* db, const char* key) {
    sqlite3_stmt* q = nullptr;
    double v = 0;
    if (sqlite3_prepare_v2(db, "SELECT value FROM settings WHERE key = ?1", -1, &q, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(q, 1, key, -1, SQLITE_STATIC);
        if (sqlite3_step(q) == SQLITE_ROW) v = sqlite3_column_double(q, 0);
    }
    sqlite3_finalize(q);
    return v;
}

// Coins plus the price of every upgrade bought (magnets cost 250 × 2^level, boosters 150 × 2^level):
// only a claim, a reward or a video adds to it, and nothing takes from it.
Stored readStored(const std::string& path, bool check) {
    Stored s;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, 2000);
        s.ok = true;
        if (check) {
            sqlite3_stmt* q = nullptr;
            s.ok = sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &q, nullptr) == SQLITE_OK &&
                   sqlite3_step(q) == SQLITE_ROW &&
                   std::string(reinterpret_cast<const char*>(sqlite3_column_text(q, 0))) == "ok";
            sqlite3_finalize(q);
        }
        s.holdings = numberAt(db, "TotalCoins");
        for (int k = 0; k < int(numberAt(db, "MagnetUp")); ++k) s.holdings += 250 * std::pow(2, k);
        for (int k = 0; k < int(numberAt(db, "ScoreUp")); ++k) s.holdings += 150 * std::pow(2, k);
    }
    sqlite3_close(db);
    return s;
}

// The levels bought of one upgrade ("MagnetUp", "ScoreUp"), of eight.
double levelsBought(const std::string& path, const char* key) {
    sqlite3* db = nullptr;
    double n = 0;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) n = numberAt(db, key);
    sqlite3_close(db);
    return n;
}

double upgradesBought(const std::string& path) { return levelsBought(path, "MagnetUp") + levelsBought(path, "ScoreUp"); }

TEST(KilledWhilePlaying, TheDatabaseStaysSoundAndNoCommittedBalanceGoesBack) {
    ScratchDir data("killed");
    const std::string db = data.path + "/settings.sqlite";
    const std::string setup = data.path + "/setup.scenario", play = data.path + "/play.scenario";
    const std::string wholeOnce = data.path + "/whole.scenario";
    std::ofstream(setup) << "set int Tutorial 1\nset int Policy 1\nset int TotalCoins 1000000\nwait 1\n";
    // A play buys a level of the magnet and of the booster, each while it has levels left (eight;
    // a kill between the two purchases leaves one a level ahead, and a full upgrade's button
    // cannot be pressed), then plays runs; the last upgrades cost more than the first, so all of
    // them fit in the coins set up.
    auto shop = [](bool magnet, bool booster) {
        return std::string("tap Canvas/MainMenu/Menu/ShopButton\nwait 0.3\n") +
               (magnet ? "tap Canvas/MainMenu/Shop/MagnetCard/Upgrade\nwait 0.2\n" : "") +
               (booster ? "tap Canvas/MainMenu/Shop/ScoreCard/Upgrade\nwait 0.2\n" : "") +
               "tap Canvas/MainMenu/Shop/Back\nwait 0.5\n";
    };
    const std::string oneRun = "tap Canvas/MainMenu/Menu/TapToPlay\n"
                            "until active.Canvas/GameOver == 1 within 120\nwait 3\nrestart\nwait 13.5\n";
    const std::string runs = oneRun + oneRun + oneRun;
    // The plays that are killed go on playing after their runs, so every kill meets a live
    // program however fast the machine runs it.
    const std::string untilKilled = "tap Canvas/MainMenu/Menu/TapToPlay\nwait 86400\n";
    auto writePlay = [&](bool magnet, bool booster) {
        std::ofstream(play) << "wait 13.5\n" << (magnet || booster ? shop(magnet, booster) : "") << runs << untilKilled;
    };
    std::ofstream(wholeOnce) << "wait 13.5\n" << shop(true, true) << runs;
    ASSERT_EQ(runProgram({"--headless", "--seed", "1", "--data-dir", data.path, "--script", setup}).exitCode, 0);

    // One whole play first: it buys and claims, and its length (which depends on how busy the
    // machine is) spreads the kills over all of it.
    const auto start = std::chrono::steady_clock::now();
    const auto whole = runProgram({"--headless", "--seed", "1", "--data-dir", data.path, "--script", wholeOnce});
    ASSERT_EQ(whole.exitCode, 0) << whole.err;
    const double length = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GT(upgradesBought(db), 0) << "the play bought";

    std::mt19937 random(20260);
    std::uniform_real_distribution<double> moment(0.02 * length, 0.95 * length);
    int kills = 0;
    constexpr int kAttempts = 25;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const Stored before = readStored(db, false);
        ASSERT_TRUE(before.ok);
        writePlay(levelsBought(db, "MagnetUp") < 8, levelsBought(db, "ScoreUp") < 8);
        const auto run = runAndKill({"--headless", "--seed", std::to_string(attempt), "--data-dir", data.path,
                                     "--script", play},
                                    moment(random));
        kills += run.signal == SIGKILL;
        const Stored after = readStored(db, true);
        ASSERT_TRUE(after.ok) << "attempt " << attempt << ": the database fails its integrity check";
        ASSERT_GE(after.holdings, before.holdings) << "attempt " << attempt;
    }
    EXPECT_EQ(kills, kAttempts) << "a killed play ended on its own";
}

}  // namespace
