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
