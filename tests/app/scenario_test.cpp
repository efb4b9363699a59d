/*
 * Checks the scenario language at two levels: the first tests only parse text, the later ones run
 * scripts against a booted game. Errors come back as a string that starts with the script's name
 * and line, and the tests compare that text closely. Each fixture test gets its own host and data
 * folder, but the scripts run within one test share that game, so what one sets the next can read.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "game_host.h"
#include "platform/clock/time_stamp.h"
#include "platform/engine/log.h"
#include "platform/network/network.h"
#include "scenario/scenario_runner.h"
#include "scenes/game_scenes.h"

namespace {

TEST(ScenarioScript, MalformedLinesAreReportedWithFileAndLine) {
    struct Case {
        const char* line;
        const char* problem;
    };
    // Each problem is a part of the expected message, not all of it. The huge numbers, such as
    // 1e30 or 99999999999, have to be rejected with the permitted range rather than overflow.
    const Case cases[] = {
        {"jump", "unknown command 'jump'"},
        {"wait", "wait takes one number"},
        {"wait -1", "wait needs a number from 0 to 86400, got '-1'"},
        {"wait 1e9", "wait needs a number from 0 to 86400"},
        {"wait 1e30", "wait needs a number from 0 to 86400"},
        {"wait nan", "wait needs a number"},
        {"frames 1e18", "frames needs a whole number from 0 to 1e+07"},
        {"clock +1e300", "clock needs a number from 0 to 3.1536e+09"},
        {"set int X 99999999999", "set int needs a whole number from -2147483648 to 2147483647"},
        {"set int X -2147483649", "set int needs a whole number from -2147483648"},
        {"set float X 1e39", "set float needs a number a 32-bit float holds"},
        {"network online 1e9", "network online needs the ping time in ms, 0 to 60000"},
        {"frames 1.5", "frames needs a whole number"},
        {"swipe sideways", "swipe takes left, right, up or down"},
        {"clock 60", "clock takes +SECONDS"},
        {"set bool X 1", "set takes int, float or string"},
        {"set int X 1.5", "set int needs a whole number"},
        {"set int X many", "set int needs a whole number"},
        {"expect setting.int.X 1", "expect takes EXPR OP VALUE"},
        {"back now", "back takes nothing"},
        {"network up", "network takes offline, or online MS"},
        {"network online fast", "network online needs the ping time in ms"},
        {"ad Admob maybe", "ad takes close, or Admob|Unity|Applovin fill|nofill|complete|skip"},
        {"ad IronSource fill", "ad takes close"},
        {"key F13", "key takes one of Left Right Up Down"},
        {"key", "key takes one of"},
        {"key Left Right", "key takes one of"},
        {"key ctrl+Tab", "key takes one of"},
        {"screenshot", "screenshot takes the file to write"},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto script = ScenarioScript::parse("s.txt", std::string("# header\n\n") + c.line + "\n", error);
        EXPECT_FALSE(script) << c.line;
        // Searching backwards from position 0 can only match at the very start, so this is a
        // prefix test.
        EXPECT_EQ(error.rfind("s.txt:3: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.problem), std::string::npos) << error;
    }
}

// The operator, not a space, ends the expression, and everything after the name is the value. The
// space at the end of the print line is dropped, while those inside a value stay.
TEST(ScenarioScript, ExpressionsAndValuesMayHoldSpaces) {
    std::string error;
    const auto script =
        ScenarioScript::parse("s", "expect log.count.Not Enough Keys >= 1\nset string Name A  B\nprint log.count.Show game fail here \n", error);
    ASSERT_TRUE(script) << error;
    EXPECT_EQ(script->commands[0].expr, "log.count.Not Enough Keys");
    EXPECT_EQ(script->commands[0].op, ">=");
    EXPECT_EQ(script->commands[0].value, "1");
    // As written: repeated spaces stay (a log line is matched exactly).
    EXPECT_EQ(script->commands[1].value, "A  B");
    EXPECT_EQ(script->commands[2].expr, "log.count.Show game fail here");
}

// A new fixture object is made for every test, so the folder can carry the test's name. It is
// declared before host because the host's initializer reads it.
struct GameBootHost : ::testing::Test {
    std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                   ("unicorn-scenario-" + std::to_string(::getpid()) + "-" +
                                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    GameHost host{{folder.string(), 60, 7}, [](engine::Runtime& rt) { bootGame(rt, defaultAssetsFolder()); }};
    void SetUp() override {
        // Settings left on disk would change the defaults the tests rely on, such as Tutorial
        // reading 0.
        std::filesystem::remove_all(folder);
        ASSERT_TRUE(host.start());
    }
    void TearDown() override {
        // Stopped before its data folder is deleted from under it.
        host.stop();
        std::filesystem::remove_all(folder);
    }
    // Uses a new runner for each call but the same host, so settings and game state carry over
    // between calls. A parse error and a failed command both return false; error tells them apart.
    bool run(const std::string& text, std::string& error) {
        auto script = ScenarioScript::parse("demo", text, error);
        if (!script) return false;
        ScenarioRunner runner(host);
        return runner.run(*script, error);
    }
};

TEST_F(GameBootHost, RestartKeepsTheDataFolderAndTheClockMovesOn) {
    std::string error;
    const int64_t before = host.clock().utcTicksNow();
    // The log count goes from 1 to 2 because the host's log spans the restart, while the name has
    // to come back from the data folder.
    EXPECT_TRUE(run("frames 1\n"
                    "expect text.Canvas/LoadingScreen/Title == Unicorn Run\n"
                    "expect log.count.Self Retention == 1\n"
                    "set string Name Unicorn Queen\n"
                    "clock +86400\n"
                    "restart\n"
                    "frames 1\n"
                    "expect log.count.Self Retention == 2\n"
                    "expect setting.string.Name == Unicorn Queen\n"
                    "expect setting.has.Nothing == false\n"
                    "expect active.Canvas/LoadingScreen == true\n",
                    error))
        << error;
    // The script's frames add time of their own to the 86400 s jump, hence at least and not equal.
    EXPECT_GE(host.clock().utcTicksNow() - before, 86400 * platform::kTicksPerSecond);
}

TEST_F(GameBootHost, AFailedExpectationNamesTheLineAndWhatWasRead) {
    std::string error;
    EXPECT_FALSE(run("frames 1\n\nexpect setting.int.Tutorial > 5\n", error));
    EXPECT_EQ(error, "demo:3: expected setting.int.Tutorial > 5, got 0");
    EXPECT_FALSE(run("tap Canvas/Missing\n", error));
    EXPECT_EQ(error, "demo:1: the button at 'Canvas/Missing' cannot be pressed");
    EXPECT_FALSE(run("expect state.NoSuchField == 1\n", error));
    EXPECT_EQ(error, "demo:1: the run state has no field 'NoSuchField'");
}

TEST_F(GameBootHost, WholeNumbersCompareExactlyAndFractionsWithinATolerance) {
    struct Case {
        const char* check;
        bool holds;
    };
    // Bend holds 0.12345: 0.123456 is off by 0.000006 and passes, 0.1236 is off by 0.00015 and
    // fails. A relative tolerance wide enough for the first would also take 63550 for 63551, which
    // is why whole numbers need an exact comparison.
    const Case cases[] = {
        {"expect setting.int.Coins == 63551", true},
        {"expect setting.int.Coins == 63550", false},
        {"expect setting.int.Coins != 63550", true},
        {"expect setting.int.Coins <= 63550", false},
        {"expect setting.int.Coins >= 63552", false},
        {"expect setting.int.Big == 123456789", true},
        {"expect setting.int.Big == 123456788", false},
        {"expect text.Canvas/LoadingScreen/Title != Unicorn Run", false},
        {"expect setting.float.Bend == 0.12345", true},
        {"expect setting.float.Bend == 0.123456", true},
        {"expect setting.float.Bend == 0.1236", false},
        {"expect state.GameSpeedIncreamentValue == 0.01", true},
    };
    std::string error;
    // Stored once; the checks below only read, so their order does not matter.
    ASSERT_TRUE(run("frames 1\nset int Coins 63551\nset int Big 123456789\nset float Bend 0.12345\n", error)) << error;
    for (const Case& c : cases) EXPECT_EQ(run(c.check, error), c.holds) << c.check << ": " << error;
}

TEST_F(GameBootHost, TheScriptedNetworkOutlivesARestartAndAdsAnswerTheScript) {
    std::string error;
    // One runner serves both scripts and has to keep working after the restart in the first.
    ScenarioRunner runner(host);
    auto script = ScenarioScript::parse("demo", "network online 30\nrestart\nframes 1\n", error);
    ASSERT_TRUE(script && runner.run(*script, error)) << error;
    EXPECT_TRUE(platform::Network::current().reachable());
    script = ScenarioScript::parse("demo", "network offline\nexpect ad.showing == none\nad close\n", error);
    ASSERT_TRUE(script);
    EXPECT_FALSE(runner.run(*script, error));
    EXPECT_EQ(error, "demo:3: no ad is on screen to close");
    EXPECT_FALSE(platform::Network::current().reachable());
}

}  // namespace
