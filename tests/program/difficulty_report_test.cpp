// The difficulty report plays seeded runs with the bot at a skill level and writes what it found:
// survival times, causes of death by hurdle kind and patch, a JSON copy and a survival plot.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "program/program_run.h"

namespace {

using program_test::runProgram;
using program_test::ScratchDir;

TEST(DifficultyReport, RunsTheBotAndWritesTheReport) {
    ScratchDir folder("difficulty");
    const auto run = runProgram({"--simulate", "2", "--skill", "new", "--report-dir", folder.path});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("skill new: 2 runs, survival median"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(" deaths: "), std::string::npos) << run.out;  // a new player dies within the limit
    std::ifstream json(folder.path + "/new.json");
    std::stringstream text;
    text << json.rdbuf();
    EXPECT_NE(text.str().find("\"survival_seconds\":["), std::string::npos) << text.str();
    EXPECT_NE(text.str().find(" in patch "), std::string::npos) << text.str();
    EXPECT_GT(std::filesystem::file_size(folder.path + "/new-survival.png"), 100u);

    const auto bad = runProgram({"--simulate", "2", "--skill", "expert", "--report-dir", folder.path});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.err.find("--skill takes perfect, good, casual or new, got 'expert'"), std::string::npos) << bad.err;
}

}  // namespace
