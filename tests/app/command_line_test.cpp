// The window's pacing options on the command line.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command_line.h"

namespace {

// Takes the arguments by value because the parser is handed char pointers into these very strings,
// so they must be writable and stay alive during the call. The program name goes in before argv is
// filled: an insertion can move the strings and would leave earlier pointers dangling.
std::optional<CommandLine> parse(std::vector<std::string> args, std::string& error) {
    args.insert(args.begin(), "unicorn-run");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    std::string exitNow;
    return CommandLine::parse(int(argv.size()), argv.data(), error, exitNow);
}

TEST(CommandLine, VsyncAndFrameLimit) {
    std::string error;
    auto c = parse({}, error);
    ASSERT_TRUE(c);
    EXPECT_TRUE(c->vsync);
    EXPECT_FALSE(c->maxFps) << "by default the limit is the display's rate";
    c = parse({"--vsync", "off", "--max-fps", "0"}, error);
    ASSERT_TRUE(c);
    EXPECT_FALSE(c->vsync);
    EXPECT_EQ(c->maxFps, 0);
    EXPECT_EQ(parse({"--max-fps", "144"}, error)->maxFps, 144);

    for (const std::vector<std::string>& bad : {std::vector<std::string>{"--vsync", "maybe"}, {"--vsync"},
                                                {"--max-fps", "-1"}, {"--max-fps", "30.5"}, {"--max-fps", "5000"},
                                                {"--max-fps", "fast"}}) {
        // Emptied for each case, so a message left by the previous one cannot satisfy the check
        // that the option is named.
        error.clear();
        EXPECT_FALSE(parse(bad, error)) << bad.back();
        EXPECT_NE(error.find(bad.front()), std::string::npos) << "the message names the option: " << error;
    }
}

}  // namespace
