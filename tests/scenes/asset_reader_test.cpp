/*
 * Writes small JSON files to the temporary directory, loads them with loadAsset and reads values
 * through the AssetNode that comes back. Failed reads are turned into strings by catching
 * AssetError, so a test can compare a whole message or look for a part of it. One path that does
 * not exist covers the unreadable file.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "scenes/asset_reader.h"

namespace {

// The process id keeps test processes running side by side from overwriting each other's files.
std::string writeFile(const std::string& name, const std::string& text) {
    const auto path = std::filesystem::temp_directory_path() / (std::to_string(::getpid()) + "-" + name);
    // The unnamed stream is closed at the end of this statement, so the text is on disk before the
    // path is returned.
    std::ofstream(path) << text;
    return path.string();
}

// A call that throws nothing gives an empty string, which fails the comparison with an expected
// message.
std::string errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const AssetError& e) {
        return e.what();
    }
    return "";
}

TEST(AssetReader, ErrorsNameTheFileAndTheField) {
    const std::string path = writeFile("track.json", R"({"sets": [{"name": "City", "patches": [{"length": "long"}]}]})");
    const AssetNode root = loadAsset(path);
    EXPECT_EQ(root["sets"].at(0)["name"].asString(), "City");
    struct Case {
        std::function<void()> read;
        std::string message;
    };
    const Case cases[] = {
        {[&] { root["sets"].at(0)["patches"].at(0)["length"].asFloat(); },
         path + ": sets[0].patches[0].length: expected a number, got a string"},
        {[&] { root["sets"].at(0)["speed"]; }, path + ": sets[0]: missing member 'speed'"},
        {[&] { root["sets"].at(3); }, path + ": sets: has no element 3"},
        {[&] { root["sets"].at(0)["name"].asVec3(); }, path + ": sets[0].name: expected an array, got a string"},
        {[&] { root.floatOr("sets", 1); }, path + ": sets: expected a number, got an array"},
    };
    for (const Case& c : cases) EXPECT_EQ(errorOf(c.read), c.message);
    // An absent member gives the fallback; a present one of the wrong type throws, as in the last
    // case above.
    EXPECT_EQ(root.floatOr("gravity", 9.81f), 9.81f);
}

TEST(AssetReader, MissingFilesAndBadJsonAreErrors) {
    EXPECT_EQ(errorOf([] { loadAsset("/nonexistent/track.json"); }), "/nonexistent/track.json: cannot be read");
    const std::string bad = writeFile("bad.json", "{\"a\": [1, 2");
    EXPECT_EQ(errorOf([&] { loadAsset(bad); }), bad + ": is not valid JSON");
}

TEST(AssetReader, ValuesAreCheckedForRange) {
    const AssetNode root = loadAsset(writeFile("v.json", R"({"n": 2.5, "c": [1, 0.5, 2], "v": [1, 2, 3]})"));
    EXPECT_NE(errorOf([&] { root["n"].asInt(); }).find("expected a whole number"), std::string::npos);
    // Only the third channel, 2, is out of range.
    EXPECT_NE(errorOf([&] { root["c"].asColor(); }).find("colour channels go from 0 to 1"), std::string::npos);
    EXPECT_EQ(root["v"].asVec3(), engine::vec3(1, 2, 3));
}

}  // namespace
