// What the program loads before its first screen: FFmpeg (and the hundred libraries it brings)
// is opened when the first video plays, not at the start.

#include <gtest/gtest.h>

#include <cstdlib>

#include "program/program_run.h"

namespace {

using program_test::runProgram;
using program_test::ScratchDir;

TEST(StartLibraries, TheLoadingScreenLoadsNoVideoLibrary) {
    ScratchDir data("start-libraries");
    // The dynamic loader names every library as it starts it.
    setenv("LD_DEBUG", "libs", 1);
    const auto run = runProgram({"--headless", "--seconds", "0.1", "--data-dir", data.path});
    unsetenv("LD_DEBUG");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("calling init: "), std::string::npos) << "the loader said nothing";
    EXPECT_EQ(run.err.find("libavformat"), std::string::npos);
    EXPECT_EQ(run.err.find("libavcodec"), std::string::npos);
}

}  // namespace
