#pragma once
// A fresh folder of its own for one test (unique even when several copies of the test program
// run at once), removed with everything in it afterwards.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

inline std::string MakeScratchFolder() {
    std::string pattern = (std::filesystem::path(testing::TempDir()) / "unicorn-test-XXXXXX").string();
    const char* made = mkdtemp(pattern.data());
    return made ? std::string(made) : std::string();
}

inline void RemoveScratchFolder(const std::string& folder) {
    std::error_code ignored;
    if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
}
