/*
 * Checks the video player on small clips generated into a scratch folder. A test sets a clip or a
 * url, calls Play, advances the runtime in fixed steps and then reads the player's state and its
 * target texture. The generated frames grow brighter one after another, so a single pixel tells
 * how far playback has come. The cases cover looping, stopping at the end, unusable files, a
 * change of file and a stream that changes size.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "support/mp4_maker.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/stepping.h"
#include "platform/video/video_player.h"
#include "support/scratch_folder.h"

namespace {

struct VideoPlayerTest : ::testing::Test {
    engine::Runtime runtime;
    std::string folder = MakeScratchFolder();
    // Built from folder, so it must stay declared after it: members are initialised in order of
    // declaration.
    std::string file = folder + "/clip.mp4";
    platform::VideoPlayer* player = nullptr;

    void SetUp() override {
        ASSERT_TRUE(MakeTinyMp4(file, 32, 16, 10, 10));
        player = &runtime.createObject("Video").addComponent<platform::VideoPlayer>();
    }
    void TearDown() override { RemoveScratchFolder(folder); }
};

TEST_F(VideoPlayerTest, PlaysAFileIntoItsTextureFrameByFrameAndLoops) {
    player->clip = file;
    player->Play();
    // No frame has run since Play, so preparation must be complete when Play returns.
    ASSERT_TRUE(player->isPrepared());
    ASSERT_TRUE(player->targetTexture);
    EXPECT_EQ(player->targetTexture->width(), 32);
    EXPECT_EQ(player->targetTexture->height(), 16);
    EXPECT_EQ(player->targetTexture->format(), engine::TextureFormat::RGB24);
    const int first = player->targetTexture->getPixel(5, 5).r * 255;
    // Ten frames a second: half a second later the picture is five frames brighter.
    engine::seconds(runtime, 0.5f, 0.02f);
    const int later = player->targetTexture->getPixel(5, 5).r * 255;
    // Five frames on, a rise of more than 60 out of 255 means over 12 levels a frame on average.
    EXPECT_GT(later, first + 60);
    EXPECT_GE(player->framesShown(), 5);
    // Past the tenth frame it starts again from the dark first one.
    engine::seconds(runtime, 0.55f, 0.02f);
    EXPECT_TRUE(player->isPlaying());
    // 1.05 seconds have passed in a clip of one second, so the picture is back near the start and
    // darker than at 0.5.
    EXPECT_LT(player->targetTexture->getPixel(5, 5).r * 255, later);
}

TEST_F(VideoPlayerTest, WithoutLoopingStopsOnTheLastFrame) {
    player->clip = file;
    player->isLooping = false;
    player->Play();
    // Twice the length of the clip, leaving ample time for a second round if it still looped.
    engine::seconds(runtime, 2, 0.02f);
    EXPECT_FALSE(player->isPlaying());
    // The bright last frame stays in the texture after playback ends.
    EXPECT_GT(player->targetTexture->getPixel(1, 1).r, 0.8f);
}

TEST_F(VideoPlayerTest, AFileThatIsNotAVideoFailsWithALogLine) {
    const std::string junk = folder + "/junk.mp4";
    std::FILE* out = std::fopen(junk.c_str(), "wb");
    std::fputs("not a video at all", out);
    std::fclose(out);
    // Three ways to fail: a file with the wrong content, a file that does not exist and an empty
    // path.
    for (const std::string& path : {junk, folder + "/missing.mp4", std::string()}) {
        // A new capture for each path, because the player is reused and failed() could still be
        // true from the path before; the log line shows that this one was tried.
        engine::LogCapture log;
        player->source = platform::VideoPlayer::VideoSource::Url;
        player->url = path;
        player->Play();
        engine::frames(runtime, 3);
        EXPECT_FALSE(player->isPrepared()) << path;
        EXPECT_TRUE(player->failed()) << path;
        EXPECT_FALSE(log.lines().empty()) << path;
    }
}

TEST_F(VideoPlayerTest, ChangingTheFilePreparesAgainFromTheStart) {
    const std::string other = folder + "/other.mp4";
    ASSERT_TRUE(MakeTinyMp4(other, 16, 16, 4, 10));
    player->clip = file;
    player->Play();
    engine::seconds(runtime, 0.3f);
    player->source = platform::VideoPlayer::VideoSource::Url;
    player->url = other;
    player->Play();
    ASSERT_TRUE(player->isPrepared());
    EXPECT_EQ(player->width(), 16);
    EXPECT_EQ(player->targetTexture->width(), 16);
    // The first clip had played for 0.3 seconds; that position must not carry over to the new
    // file. No time passes between Play and this check.
    EXPECT_DOUBLE_EQ(player->time(), 0);
}

// A downloaded stream that changes resolution half way: every frame comes out at the first size,
// into the texture made for it, whether the later frames are larger or smaller.
TEST_F(VideoPlayerTest, AStreamThatChangesSizeIsScaledToItsFirstSize) {
    struct Case {
        int width, height, laterWidth, laterHeight;
    };
    // One stream grows and the other shrinks, so scaling is tested in both directions.
    for (const Case c : {Case{32, 16, 128, 96}, Case{64, 48, 16, 16}}) {
        const std::string bytes = ResizingVideoBytes(folder + "/made.m4v", c.width, c.height, c.laterWidth,
                                                     c.laterHeight, 5);
        ASSERT_FALSE(bytes.empty());
        const std::string path = folder + "/resizing.mp4";
        std::FILE* out = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), out);
        std::fclose(out);

        engine::LogCapture log;
        player->source = platform::VideoPlayer::VideoSource::Url;
        player->url = path;
        player->Play();
        ASSERT_TRUE(player->isPrepared()) << c.laterWidth;
        // Covers 1.5 seconds in steps of 0.1, checking the size after each, so that a texture
        // resized only for a while is noticed too.
        for (int i = 0; i < 15; ++i) {
            engine::seconds(runtime, 0.1f, 0.02f);
            ASSERT_EQ(player->width(), c.width);
            ASSERT_EQ(player->targetTexture->width(), c.width);
            ASSERT_EQ(player->targetTexture->height(), c.height);
        }
        EXPECT_GE(player->framesShown(), 10) << "the later frames are shown too";
        EXPECT_TRUE(log.contains("the stream changed from " + std::to_string(c.width) + "x" +
                                 std::to_string(c.height)));
        // Both cases write to the same path, so playback is stopped before the next one overwrites
        // the file.
        player->Stop();
    }
}

}  // namespace
