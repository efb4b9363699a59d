// Every file the game keeps in its data folder may be found damaged: a folder in its place, empty,
// or bytes that mean nothing. The game says so in one log line, uses its defaults and plays on.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "program/program_run.h"

namespace {

using program_test::countLines;
using program_test::runProgram;
using program_test::ScratchDir;

enum class Damage { Folder, Empty, Garbage, TooLarge };

void damage(const std::string& path, Damage how) {
    if (how == Damage::Folder) {
        std::filesystem::create_directories(path + "/inside");
        return;
    }
    std::ofstream out(path, std::ios::binary);
    if (how == Damage::Garbage) out << std::string("\x89\x00{\"\xff[", 7);
    // Larger than any of these files may be: read with no limit it would take the memory too.
    if (how == Damage::TooLarge) out << "{\"pad\": \"" << std::string(2 << 20, ' ') << "\"}";
}

TEST(DataFolderFiles, AFolderEmptyGarbledOrOversizedFileGivesOneLogLineAndTheDefaults) {
    const char* files[] = {"addresses.json", "notifications.json", "remote_config.json", "Pelmo_GifData.json",
                           "Pelmo_SelfCrossPromo.json"};
    for (const char* file : files) {
        for (Damage how : {Damage::Folder, Damage::Empty, Damage::Garbage, Damage::TooLarge}) {
            ScratchDir data("data-files");
            const std::string path = data.path + "/" + file;
            damage(path, how);
            // The picture card reads its kept descriptor only while ads are on.
            if (std::string(file) == "Pelmo_SelfCrossPromo.json")
                std::ofstream(data.path + "/remote_config.json") << R"({"showAds": true})";
            const auto run = runProgram({"--headless", "--seconds", "3", "--seed", "1", "--data-dir", data.path});
            SCOPED_TRACE(std::string(file) + " damage " + std::to_string(int(how)));
            EXPECT_EQ(run.exitCode, 0) << run.err;
            EXPECT_EQ(countLines(run.err, path), 1) << run.err;
            EXPECT_NE(run.out.find("\"frames\":180"), std::string::npos) << run.out;
        }
    }
}

}  // namespace

namespace {

// Runs add up in the stored log only to its size: a full one becomes the previous file.
TEST(DataFolderFiles, AFullLogIsMovedAsideAtStartKeepingOnePreviousFile) {
    ScratchDir data("log-rotation");
    const std::string log = data.path + "/unicorn-run.log";
    std::ofstream(log) << std::string(1 << 20, 'o') << "\n";
    std::ofstream(log + ".1") << "the oldest\n";
    const auto run = program_test::runProgram({"--headless", "--seconds", "1", "--data-dir", data.path});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(std::filesystem::file_size(log + ".1"), (1u << 20) + 1);
    EXPECT_LT(std::filesystem::file_size(log), 64u * 1024);
    EXPECT_GT(std::filesystem::file_size(log), 0u);
}

}  // namespace
