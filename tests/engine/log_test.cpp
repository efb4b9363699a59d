#include <gtest/gtest.h>

#include <iomanip>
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
