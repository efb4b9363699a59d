// The difficulty report plays seeded runs with the bot at a skill level and writes what it found:
// survival times, causes of death by hurdle kind and patch, a JSON copy and a survival plot.

#include <gtest/gtest.h>
#include <stb_image.h>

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
    // The plot is lettered: the tick values under the time axis, the shares left of the other
    // axis and the title above are dark text on the white ground (the axes are grey, the line blue).
    int w = 0, h = 0, n = 0;
    stbi_uc* plot = stbi_load((folder.path + "/new-survival.png").c_str(), &w, &h, &n, 3);
    ASSERT_NE(plot, nullptr);
    auto darkIn = [&](int x0, int y0, int x1, int y1) {
        int dark = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) dark += plot[(y * w + x) * 3] < 90 && plot[(y * w + x) * 3 + 2] < 90 ? 1 : 0;
        return dark;
    };
    EXPECT_GT(darkIn(0, h - 55, w, h), 200) << "no values or title under the time axis";
    EXPECT_GT(darkIn(0, 0, 65, h - 60), 100) << "no values or title beside the share axis";
    EXPECT_GT(darkIn(0, 0, w, 40), 100) << "no title";
    stbi_image_free(plot);

    const auto bad = runProgram({"--simulate", "2", "--skill", "expert", "--report-dir", folder.path});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.err.find("--skill takes perfect, good, casual or new, got 'expert'"), std::string::npos) << bad.err;
}

}  // namespace
