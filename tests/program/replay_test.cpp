// A recorded session plays back exactly: a scripted run (swipes, taps, settings, the clock, a
// restart, a scripted network and ads) and a bot's run end with the same summary; a recording with
// one input taken out names the first second that differs; a damaged recording or one from another
// version is refused with exit status 2.

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "program/program_run.h"

namespace {

using program_test::runProgram;
using program_test::ScratchDir;

// The summary line without the wall time, which no replay repeats.
std::string gameFacts(const std::string& out) {
    const size_t start = out.rfind("{\"seed\"");
    if (start == std::string::npos) return "no summary in: " + out;
    return std::regex_replace(out.substr(start), std::regex("\"wall_seconds\":[0-9.]+,"), "");
}

std::string read(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

TEST(Replay, ScriptedAndBotRunsPlayBackToTheSameSummary) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
    };
    const Case cases[] = {
        {"daily reward (clock, restart)", {"--headless", "--script", UNICORN_SOURCE_DIR "/tests/scenarios/daily_reward.scenario"}},
        {"game over (network, ads)", {"--headless", "--script", UNICORN_SOURCE_DIR "/tests/scenarios/rewarded_game_over.scenario"}},
        {"autoplay", {"--headless", "--autoplay", "--seconds", "90"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir data("replay-record");
        const std::string file = data.path + ".replay";
        std::vector<std::string> args = {"--seed", "7", "--data-dir", data.path, "--record", file};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto recorded = runProgram(args);
        ASSERT_EQ(recorded.exitCode, 0) << recorded.err;
        const auto replayed = runProgram({"--headless", "--replay", file});
        EXPECT_EQ(replayed.exitCode, 0) << replayed.err;
        EXPECT_EQ(gameFacts(replayed.out), gameFacts(recorded.out));
        std::remove(file.c_str());
    }
}

TEST(Replay, AMissingSwipeIsFoundAtTheFirstSecondItChanges) {
    ScratchDir data("replay-altered");
    const std::string file = data.path + ".replay";
    ASSERT_EQ(runProgram({"--headless", "--autoplay", "--seconds", "40", "--seed", "7", "--data-dir", data.path,
                          "--record", file})
                  .exitCode,
              0);
    // Take out the bot's first swipe: every line of one finger from its touch down to its lift.
    std::istringstream lines(read(file));
    std::string line, kept;
    int64_t removedFrom = -1, removedUntil = -1;
    bool removing = false, removed = false;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string tag, kind;
        int64_t frame = 0;
        words >> tag >> frame >> kind;
        if (tag == "e" && !removed && kind == "down") removing = true, removedFrom = frame;
        if (removing) {
            removedUntil = frame;
            if (kind == "up") removing = false, removed = true;
            continue;
        }
        kept += line + "\n";
    }
    ASSERT_TRUE(removed);
    write(file, kept);
    const auto replayed = runProgram({"--headless", "--replay", file});
    EXPECT_EQ(replayed.exitCode, 1);
    std::smatch m;
    const std::regex said("second ([0-9]+) differs in ([a-z ,]+)");
    ASSERT_TRUE(std::regex_search(replayed.err, m, said)) << replayed.err;
    // The first whole second after the swipe began to move the runner.
    EXPECT_GE(std::stoll(m[1]), removedFrom / 60 + 1);
    EXPECT_LE(std::stoll(m[1]), removedUntil / 60 + 2);
    EXPECT_NE(m[2].str().find("runner"), std::string::npos) << replayed.err;
    std::remove(file.c_str());
}

TEST(Replay, ADamagedOrForeignRecordingIsRefusedWithTheReason) {
    ScratchDir data("replay-bad");
    const std::string file = data.path + ".replay";
    ASSERT_EQ(runProgram({"--headless", "--seconds", "2", "--seed", "1", "--data-dir", data.path, "--record", file})
                  .exitCode,
              0);
    const std::string good = read(file);
    struct Case {
        const char* name;
        std::string text;
        const char* reason;
    };
    const Case cases[] = {
        {"cut short", good.substr(0, good.rfind('\n', good.size() / 2) + 1), "the file is cut short"},
        {"not a replay", "hello\n", "not a replay of this game"},
        {"garbled", std::regex_replace(good, std::regex("\nseed [0-9]+"), "\nseed x"), "damaged 'seed' record"},
        {"another version", std::regex_replace(good, std::regex("\nversion [^\n]+"), "\nversion unicorn-run%200.0"),
         "was recorded by unicorn-run 0.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write(file, c.text);
        const auto run = runProgram({"--headless", "--replay", file});
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
    }
    const auto folder = runProgram({"--headless", "--replay", data.path});
    EXPECT_EQ(folder.exitCode, 2);
    EXPECT_NE(folder.err.find("is a folder, not a replay"), std::string::npos) << folder.err;
    std::remove(file.c_str());
}

}  // namespace
