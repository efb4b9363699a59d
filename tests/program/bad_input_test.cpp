// Out of range or malformed input stops the program before it runs, with exit status 2 and a line
// that names what was wrong; a scenario's failed expectation stays exit status 1.

#include <gtest/gtest.h>

#include <fstream>

#include "program/program_run.h"

namespace {

using program_test::runProgram;
using program_test::ScratchDir;

// Reasons are matched as substrings of the error stream, so a case with a shorter reason, such as
// the one for 1e300, leaves the rest of the message unchecked.
TEST(BadInput, OptionsOutOfRangeExitWithTwoAndTheReason) {
    ScratchDir data("bad-options");
    struct Case {
        std::vector<std::string> args;
        const char* reason;
    };
    // The values sit where a careless check slips: 1e-300 is above 0 but below 1, nan makes every
    // ordering comparison false, and 18446744073709551616 is 2^64, one more than an unsigned
    // 64-bit number holds.
    const Case cases[] = {
        {{"--seconds", "1e12"}, "--seconds needs a number above 0 up to 100000, got '1e12'"},
        {{"--seconds", "1e300"}, "--seconds needs a number above 0 up to 100000"},
        {{"--seconds", "0"}, "--seconds needs a number above 0"},
        {{"--fps", "1e-300"}, "--fps needs a number from 1 to 1000, got '1e-300'"},
        {{"--fps", "nan"}, "--fps needs a number from 1 to 1000"},
        {{"--seed", "18446744073709551616"}, "--seed needs a whole number from 0 to 18446744073709551615"},
        {{"--seed", "-1"}, "--seed needs a whole number"},
        {{"--size", "99999999999x720"}, "--size needs WxH between 160x120 and 8192x8192"},
        {{"--script", data.path}, ": is a folder, not a scenario file"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--headless", "--data-dir", data.path};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto run = runProgram(args);
        EXPECT_EQ(run.exitCode, 2) << c.args[0] << " " << c.args[1];
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
    }
    // The largest seed is taken.
    const auto run = runProgram({"--headless", "--seconds", "0.1", "--data-dir", data.path, "--seed",
                                 "18446744073709551615"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // The summary has to print the seed as unsigned: as a signed 64-bit number it would read -1,
    // and a double would round it.
    EXPECT_NE(run.out.find("\"seed\":18446744073709551615"), std::string::npos) << run.out;
}

TEST(BadInput, AMalformedScriptExitsWithTwoAndItsLineButAFailedExpectationWithOne) {
    ScratchDir data("bad-script");
    const std::string script = data.path + "/s.scenario";
    struct Case {
        const char* line;
        int exitCode;
        const char* reason;
    };
    const Case cases[] = {
        {"wait 1e9", 2, "s.scenario:2: wait needs a number from 0 to 86400, got '1e9'"},
        {"frames 1e18", 2, "s.scenario:2: frames needs a whole number"},
        {"clock +1e300", 2, "s.scenario:2: clock needs a number"},
        {"set int X 99999999999", 2, "s.scenario:2: set int needs a whole number from -2147483648 to 2147483647"},
        {"jump", 2, "s.scenario:2: unknown command 'jump'"},
        {"expect setting.int.TotalCoins == 5", 1, "s.scenario:2: expected setting.int.TotalCoins == 5, got 0"},
    };
    for (const Case& c : cases) {
        // The temporary stream closes at the end of this statement, so the whole script is on disk
        // before the program opens it.
        std::ofstream(script) << "frames 1\n" << c.line << "\n";
        // All cases share the folder d, so a new case that stores TotalCoins could change what the
        // expectation reads.
        const auto run = runProgram({"--headless", "--data-dir", data.path + "/d", "--script", script});
        EXPECT_EQ(run.exitCode, c.exitCode) << c.line;
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
    }
}

}  // namespace
