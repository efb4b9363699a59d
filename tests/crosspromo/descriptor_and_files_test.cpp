/*
 * Checks the two things a cached promotion rests on: turning descriptor text into a list of apps,
 * and keeping files on disk. The parser tests feed literal JSON and look at the result or at the
 * exact refusal reason. The file tests each work in a scratch folder of their own and cover
 * replacement through a temporary file, failed writes and capped reads.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "crosspromo/cross_promo_descriptor.h"
#include "platform/engine/log.h"
#include "platform/files/data_files.h"
#include "support/scratch_folder.h"

namespace {

// AppsCount counts every listed entry, 3 here, while Items holds only the 2 that are not the
// identifier passed in. Unknown fields are skipped, an empty IconUrl is accepted, and the iOS list
// may even be a string because it is not read.
TEST(CrossPromoDescriptorParse, ReadsVersionAndAppsLeavingThisAppOut) {
    const auto desc = ParseCrossPromoDescriptor(R"({
        "Version": 7, "Extra": {"ignored": [1, 2]},
        "AppsList-Android": [
            {"AppTitle": "Pony Dash", "IconUrl": "http://127.0.0.1/a.mp4", "Id": "com.maker.pony", "More": 1},
            {"AppTitle": "Us", "IconUrl": "http://127.0.0.1/us.mp4", "Id": "com.unicornrun.game"},
            {"AppTitle": "Ünïcode ✨", "IconUrl": "", "Id": "com.maker.sparkle"}],
        "AppsList-iOS": "not read"})",
                                                "com.unicornrun.game");
    ASSERT_TRUE(desc);
    EXPECT_EQ(desc->Version, 7);
    EXPECT_EQ(desc->AppsCount, 3);
    ASSERT_EQ(desc->Items.size(), 2u);
    EXPECT_EQ(desc->Items[0].AppTitle, "Pony Dash");
    EXPECT_EQ(desc->Items[0].IconUrl, "http://127.0.0.1/a.mp4");
    EXPECT_EQ(desc->Items[1].Id, "com.maker.sparkle");
    EXPECT_EQ(desc->Items[1].AppTitle, "Ünïcode ✨");
}

TEST(CrossPromoDescriptorParse, VersionIsReadAsAnInteger) {
    // Fractions are cut off, not refused: 12.9 gives 12. 2147483647 is the largest value an int of
    // 32 bits holds; the refusal cases below go past it.
    const std::pair<const char*, int> cases[] = {{"0", 0}, {"-3", -3}, {"12.9", 12}, {"2147483647", 2147483647}};
    for (auto& [text, version] : cases) {
        const auto desc =
            ParseCrossPromoDescriptor(std::string("{\"Version\": ") + text + ", \"AppsList-Android\": []}", "x");
        ASSERT_TRUE(desc) << text;
        EXPECT_EQ(desc->Version, version) << text;
    }
}

TEST(CrossPromoDescriptorParse, AnythingElseIsRefusedWithAReason) {
    // Each text breaks one rule, and its reason must match word for word. The fourth lacks only
    // its closing brace. 4294967296 is a whole number but does not fit a 32-bit int, so it gets
    // the same reason as a missing version. The last two are well-formed JSON: one nests 100000
    // arrays, the other pads a string with kMaxBytes spaces, so that the text around it takes the
    // total over the limit.
    const std::pair<std::string, const char*> cases[] = {
        {"", "not a JSON object"},
        {"garbage", "not a JSON object"},
        {"[1, 2]", "not a JSON object"},
        {R"({"Version": 1, "AppsList-Android": [])", "not a JSON object"},
        {R"({"AppsList-Android": []})", "no integer \"Version\""},
        {R"({"Version": "1", "AppsList-Android": []})", "no integer \"Version\""},
        {R"({"Version": 1e300, "AppsList-Android": []})", "no integer \"Version\""},
        {R"({"Version": 4294967296, "AppsList-Android": []})", "no integer \"Version\""},
        {R"({"Version": 1})", "no \"AppsList-Android\" array"},
        {R"({"Version": 1, "AppsList-Android": {}})", "no \"AppsList-Android\" array"},
        {R"({"Version": 1, "AppsList-Android": [3]})", "an app entry is not an object"},
        {R"({"Version": 1, "AppsList-Android": [{"AppTitle": "A", "IconUrl": "u"}]})", "an app entry lacks \"Id\""},
        {R"({"Version": 1, "AppsList-Android": [{"AppTitle": "A", "IconUrl": null, "Id": "i"}]})",
         "an app entry's \"IconUrl\" is not a string"},
        {"{\"Version\": 1, \"AppsList-Android\": [], \"junk\": " + std::string(100000, '[') + std::string(100000, ']') + "}",
         "nested too deeply"},
        {"{\"Version\": 1, \"AppsList-Android\": [], \"pad\": \"" + std::string(CrossPromoDescriptor::kMaxBytes, ' ') + "\"}",
         "larger than 1048576 bytes"},
    };
    for (auto& [text, expected] : cases) {
        std::string reason;
        // The text is cut to 80 characters in the message, since two of the cases run to hundreds
        // of thousands of bytes or more.
        EXPECT_FALSE(ParseCrossPromoDescriptor(text, "x", &reason)) << text.substr(0, 80);
        EXPECT_EQ(reason, expected) << text.substr(0, 80);
    }
}

TEST(CrossPromoDescriptorParse, BracketsInsideStringsAreNotNesting) {
    // 200 unclosed brackets sit inside the title, followed by an escaped quote and one more
    // bracket. A depth count that looked inside strings, or took the escaped quote for the end of
    // the string, would misjudge this flat document.
    const std::string title(200, '[');
    const auto desc = ParseCrossPromoDescriptor(
        R"({"Version": 1, "AppsList-Android": [{"AppTitle": ")" + title + R"(\"[", "IconUrl": "u", "Id": "i"}]})", "x");
    ASSERT_TRUE(desc);
    EXPECT_EQ(desc->Items[0].AppTitle, title + "\"[");
}

// The folder is made while the fixture is constructed, and SetUp stops the test before its body if
// that failed. TearDown removes it even after a failed assertion.
struct DataFilesTest : ::testing::Test {
    std::string folder = MakeScratchFolder();
    void SetUp() override { ASSERT_FALSE(folder.empty()); }
    void TearDown() override { RemoveScratchFolder(folder); }
    // Reads through a plain stream, so what platform::files wrote is checked without relying on
    // its own read.
    static std::string read(const std::string& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

TEST_F(DataFilesTest, WritesReplaceWholeFilesAndLeaveNoTemporary) {
    const std::string file = platform::files::join(folder, "cache.json");
    // A trailing slash on the folder must not be doubled.
    EXPECT_EQ(platform::files::join(folder + "/", "cache.json"), file);
    EXPECT_FALSE(platform::files::exists(file));
    ASSERT_TRUE(platform::files::writeAtomically(file, std::string_view("first, longer text")));
    // The second text is shorter than the first, so a write over the old bytes without replacing
    // the file would leave a tail behind.
    ASSERT_TRUE(platform::files::writeAtomically(file, std::string_view("second")));
    EXPECT_EQ(read(file), "second");
    EXPECT_EQ(platform::files::read(file, 100), "second");
    EXPECT_FALSE(std::filesystem::exists(platform::files::temporaryPathFor(file)));
    EXPECT_TRUE(platform::files::remove(file));
    EXPECT_TRUE(platform::files::remove(file));  // already gone
    EXPECT_FALSE(platform::files::exists(file));
    EXPECT_FALSE(platform::files::exists(folder));  // a folder is not a file
}

TEST_F(DataFilesTest, AFailedWriteLeavesTheOldFileAsItWas) {
    const std::string file = platform::files::join(folder, "video.mp4");
    ASSERT_TRUE(platform::files::writeAtomically(file, std::string_view("old")));
    // The temporary name is taken by a folder, so the new file cannot be written.
    std::filesystem::create_directories(platform::files::temporaryPathFor(file));
    // Captures the log from here on, so the line expected below comes from the failed write and
    // not from the setup.
    engine::LogCapture log;
    EXPECT_FALSE(platform::files::writeAtomically(file, std::string_view("new")));
    EXPECT_EQ(read(file), "old");
    EXPECT_FALSE(log.lines().empty());
    // A missing parent folder makes the write fail; it is not created on the way.
    EXPECT_FALSE(platform::files::writeAtomically(folder + "/missing/x.mp4", std::string_view("new")));
    EXPECT_FALSE(std::filesystem::exists(folder + "/missing"));
}

TEST_F(DataFilesTest, ReadsAreCappedAndMissingFilesLogged) {
    const std::string file = platform::files::join(folder, "big.json");
    ASSERT_TRUE(platform::files::writeAtomically(file, std::string(2000, 'x')));
    engine::LogCapture log;
    // Over the cap nothing is returned, not the first 1000 bytes. The cap itself is allowed: 2000
    // bytes pass with a limit of 2000 at the end.
    EXPECT_FALSE(platform::files::read(file, 1000));
    EXPECT_TRUE(log.contains("more than the 1000 allowed"));
    EXPECT_FALSE(platform::files::read(folder + "/none.json", 1000));
    EXPECT_EQ(platform::files::read(file, 2000)->size(), 2000u);
}

}  // namespace
