/*
 * Checks how the logger joins parts into lines, hands them to captures and stores them on disk.
 * The first tests log while a LogCapture is alive and compare the lines it took. The file tests
 * share a fixture that gives them an empty folder and silences stderr; they open the log, write,
 * close it and then look at what was stored.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iterator>
#include <ostream>
#include <string>

#include "platform/engine/log.h"

using namespace engine;

namespace {

// A part whose printing logs a line of its own, as a careless operator<< might.
struct Chatty {
    int value;
};
std::ostream& operator<<(std::ostream& out, const Chatty& c) {
    log("inner ", c.value, " line");
    return out << "chatty " << c.value;
}

TEST(Log, LinesKeepTheirPartsWhateverCameBefore) {
    LogCapture capture;
    log("pi is ", std::fixed, std::setprecision(2), 3.14159f, std::hex, " and ", 255);
    // The next line starts from a plain stream: no fixed notation, decimal, default precision.
    log("then ", 1.5f, " ", 255, " ", std::setw(6), "");
    // Long enough to outgrow a small fixed buffer; the short line after it must come out with
    // nothing left over from the 300 characters.
    log("long ", std::string(300, 'x'));
    log("short");
    ASSERT_EQ(capture.lines().size(), 4u);
    EXPECT_EQ(capture.lines()[0], "pi is 3.14 and ff");
    EXPECT_EQ(capture.lines()[1], "then 1.5 255       ");
    EXPECT_EQ(capture.lines()[2], "long " + std::string(300, 'x'));
    EXPECT_EQ(capture.lines()[3], "short");
}

TEST(Log, APartThatLogsLeavesTheOuterLineWhole) {
    LogCapture capture;
    log("outer ", Chatty{7}, " end");
    ASSERT_EQ(capture.lines().size(), 2u);
    // The inner line is logged while the outer one is still being put together, so it is finished,
    // and stored, first.
    EXPECT_EQ(capture.lines()[0], "inner 7 line");
    EXPECT_EQ(capture.lines()[1], "outer chatty 7 end");
}

TEST(Log, CapturesNestAndKeepEveryLineApart) {
    LogCapture outer;
    log("");
    {
        LogCapture inner;
        log("a");
        log("two ", 2);
        EXPECT_EQ(inner.lines(), (std::vector<std::string>{"a", "two 2"}));
        EXPECT_TRUE(inner.contains("wo 2"));
        EXPECT_FALSE(inner.contains("a\ntwo"));  // lines do not run into each other
        // Empties this capture only: the outer one still holds "a" and "two 2" at the end.
        inner.clear();
        EXPECT_TRUE(inner.lines().empty());
        log("after clear");
        EXPECT_EQ(inner.lines(), std::vector<std::string>{"after clear"});
    }
    log("outer only");
    EXPECT_EQ(outer.lines(), (std::vector<std::string>{"", "a", "two 2", "after clear", "outer only"}));
    EXPECT_TRUE(outer.contains(""));
}

}  // namespace

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct LogFileTest : ::testing::Test {
    // The process id keeps test processes running at the same time out of each other's folder.
    std::string folder = std::filesystem::temp_directory_path() / ("unicorn-log-" + std::to_string(::getpid()));
    std::string path = folder + "/unicorn-run.log";
    void SetUp() override {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        setLogToStderr(false);
    }
    void TearDown() override {
        closeLogFile();
        setLogToStderr(true);
        std::filesystem::remove_all(folder);
    }
};

TEST_F(LogFileTest, ALineRepeatedInARowIsStoredOnceWithItsCount) {
    ASSERT_TRUE(openLogFile(path));
    for (int i = 0; i < 1000; ++i) log("event received");
    log("another");
    log("event received");
    closeLogFile();
    // The first of the 1000 lines is stored and the other 999 are counted. "another" ends the run,
    // so the last line starts a new one and gets no count.
    EXPECT_EQ(readFile(path), "event received\n(the line above came 999 more times)\nanother\nevent received\n");
}

// The file stays under its size, one previous file is kept, and a file found full at start is
// moved aside first.
TEST_F(LogFileTest, TheStoredLogIsRotatedAtItsSizeKeepingOnePreviousFile) {
    std::ofstream(path) << std::string(kMaxLogFileBytes + 10, 'o') << "\n";
    ASSERT_TRUE(openLogFile(path));
    EXPECT_EQ(std::filesystem::file_size(path + ".1"), kMaxLogFileBytes + 11);
    // The number makes neighbouring lines differ; equal ones would be folded into a count and the
    // file would hardly grow.
    for (int i = 0; i < 60000; ++i) log("line ", i, " of a long session ", std::string(40, '-'));
    closeLogFile();
    EXPECT_LT(std::filesystem::file_size(path), kMaxLogFileBytes);
    EXPECT_LE(std::filesystem::file_size(path + ".1"), kMaxLogFileBytes + 100);
    EXPECT_FALSE(std::filesystem::exists(path + ".2"));
    EXPECT_NE(readFile(path).find("line 59999 of a long session"), std::string::npos);
}

}  // namespace
