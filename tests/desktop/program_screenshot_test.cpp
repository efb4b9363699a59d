// Starts the real program in a window (under Xvfb in CI) with the bot playing past the loading
// screen (about 13 s) into a run, and checks the
// screenshot it leaves: the right size, not one colour, and the track in the lower half.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/render/texture_2d.h"

namespace {

TEST(ProgramWindow, AutoplayScreenshotShowsTheTrack) {
    const auto folder = std::filesystem::temp_directory_path() / ("unicorn-program-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const auto shot = folder / "shot.png";
    const std::string command = std::string(UNICORN_PROGRAM) + " --autoplay --seconds 30 --seed 1 --size 640x360" +
                                " --data-dir " + (folder / "data").string() + " --screenshot " + shot.string() +
                                " > " + (folder / "out.json").string() + " 2> " + (folder / "log.txt").string();
    ASSERT_EQ(std::system(command.c_str()), 0) << "see " << (folder / "log.txt");

    std::ifstream in(shot, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    engine::Texture2D image(1, 1, engine::TextureFormat::RGB24, false);
    ASSERT_TRUE(image.loadImage(bytes));
    EXPECT_EQ(image.width(), 640);
    EXPECT_EQ(image.height(), 360);

    std::set<int> colours;
    int grass = 0, lower = 0;
    for (int y = 0; y < image.height() / 2; ++y)  // rows count from the bottom
        for (int x = 0; x < image.width(); ++x) {
            const engine::Color c = image.getPixel(x, y);
            colours.insert(int(c.r * 15) * 256 + int(c.g * 15) * 16 + int(c.b * 15));
            if (c.g > c.r + 0.1f && c.g > c.b + 0.1f) ++grass;
            ++lower;
        }
    EXPECT_GT(colours.size(), 8u) << "the lower half is nearly one colour";
    EXPECT_GT(grass, lower / 20) << "no grass beside the track in the lower half";
    std::filesystem::remove_all(folder);
}

// --script plays in the window when there is a display: the scenario's screenshots are the
// window's pictures at its size, and a tap is a click the window takes.
TEST(ProgramWindow, AScenarioPlaysInTheWindowAndWritesItsScreenshots) {
    const auto folder = std::filesystem::temp_directory_path() / ("unicorn-script-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const auto menu = folder / "menu.png", unicorns = folder / "unicorns.png";
    std::ofstream(folder / "walk.scenario") << "set int PrivacyAccept 1\nset int Policy 1\nset int Tutorial 1\n"
                                               "wait 13.5\nscreenshot " << menu.string() << "\n"
                                               "tap Canvas/MainMenu/Menu/UnicornsButton\nwait 1\n"
                                               "expect active.Canvas/UnicornSelection == 1\n"
                                               "screenshot " << unicorns.string() << "\n";
    const std::string command = std::string(UNICORN_PROGRAM) + " --seed 1 --size 640x360 --data-dir " +
                                (folder / "data").string() + " --script " + (folder / "walk.scenario").string() +
                                " > /dev/null 2> " + (folder / "log.txt").string();
    ASSERT_EQ(std::system(command.c_str()), 0) << "see " << (folder / "log.txt");
    std::vector<std::vector<uint8_t>> pictures;
    for (const auto& path : {menu, unicorns}) {
        std::ifstream in(path, std::ios::binary);
        pictures.emplace_back((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        engine::Texture2D image(1, 1, engine::TextureFormat::RGB24, false);
        ASSERT_TRUE(image.loadImage(pictures.back())) << path;
        EXPECT_EQ(image.width(), 640);
        EXPECT_EQ(image.height(), 360);
    }
    EXPECT_NE(pictures[0], pictures[1]) << "the unicorns' screen looks like the menu";
    std::ifstream log(folder / "log.txt");
    const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("Playing the scenario in a window"), std::string::npos);
    std::filesystem::remove_all(folder);
}

// --fullscreen fills the desktop at its own resolution (here a 1920x1080 virtual display, whatever
// --size says), and the frame is drawn at that size.
TEST(ProgramWindow, FullScreenTakesTheDesktopsResolution) {
    const auto folder = std::filesystem::temp_directory_path() / ("unicorn-fullscreen-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const auto shot = folder / "shot.png";
    const std::string command = "xvfb-run -a -s '-screen 0 1920x1080x24' " + std::string(UNICORN_PROGRAM) +
                                " --fullscreen --size 640x360 --seconds 1 --data-dir " + (folder / "data").string() +
                                " --screenshot " + shot.string() + " > /dev/null 2> " + (folder / "log.txt").string();
    ASSERT_EQ(std::system(command.c_str()), 0) << "see " << (folder / "log.txt");
    std::ifstream in(shot, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    engine::Texture2D image(1, 1, engine::TextureFormat::RGB24, false);
    ASSERT_TRUE(image.loadImage(bytes));
    EXPECT_EQ(image.width(), 1920);
    EXPECT_EQ(image.height(), 1080);
    std::filesystem::remove_all(folder);
}

}  // namespace
