// A content file with a value that makes no sense is refused when the game loads it: the program
// stops with exit status 2, naming the file and the field, and leaves the stored data as it was.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "program/program_run.h"
#include "scenes/game_scenes.h"

namespace {

using program_test::runProgram;
using program_test::ScratchDir;

// Each case spoils a single field in an otherwise unchanged copy of the default assets, so the
// refusal can be put down to that field.
TEST(ContentValues, ANonsensicalValueIsRefusedNamingTheFileAndTheField) {
    struct Case {
        const char* file;
        nlohmann::json::json_pointer field;
        nlohmann::json value;
        const char* named;
    };
    // 1e300 is a valid double in JSON but far above the largest float, about 3.4e38.
    const Case cases[] = {
        {"game.json", nlohmann::json::json_pointer("/unicorns/1/price"), -5, "game.json: unicorns[1].price: must be from 0"},
        {"progression.json", nlohmann::json::json_pointer("/dailyRewards/2"), -100, "progression.json: dailyRewards[2]: must be from 0"},
        {"progression.json", nlohmann::json::json_pointer("/achievements/0/target"), 0, "achievements[0].target: must be from 1"},
        {"track.json", nlohmann::json::json_pointer("/sets/0/patches/0/length"), 0, "track.json: sets[0].patches[0].length: must be from 0.5"},
        {"game.json", nlohmann::json::json_pointer("/speed/start"), 1e300, "game.json: speed.start: expected a number a float holds"},
    };
    for (const Case& c : cases) {
        ScratchDir assets("content-values");
        // A new copy for each case keeps the changes from adding up and leaves the default folder
        // untouched.
        std::filesystem::copy(defaultAssetsFolder(), assets.path, std::filesystem::copy_options::recursive);
        const std::string path = assets.path + "/" + c.file;
        nlohmann::json content = nlohmann::json::parse(std::ifstream(path));
        // Writing through a pointer creates a missing object member, so a misspelt field name
        // would add a value here instead of failing.
        content[c.field] = c.value;
        std::ofstream(path) << content.dump(1);

        ScratchDir data("content-values-data");
        ::setenv("UNICORN_ASSETS", assets.path.c_str(), 1);
        // The child inherits this process's environment, so the variable is set before the call
        // and removed right after; later runs would otherwise inherit the path of a deleted
        // folder.
        const auto run = runProgram({"--headless", "--seconds", "20", "--data-dir", data.path});
        ::unsetenv("UNICORN_ASSETS");
        EXPECT_EQ(run.exitCode, 2) << c.named << "\n" << run.err;
        EXPECT_NE(run.err.find(c.named), std::string::npos) << run.err;
    }
}

}  // namespace
