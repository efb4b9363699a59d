/*
 * Checks the device that stands in for a phone by writing down what the game asks of it. An
 * accepted request goes into a list and into the log, a refused one only into the log, and the
 * tests compare the two. Quitting, capturing the screen and toasts also act on the runtime, so
 * those tests create one first. The toast test follows requests from the device into the runtime's
 * queue and times them there.
 */
#include <gtest/gtest.h>

#include "platform/device/recording_device.h"
#include "platform/device/toast_queue.h"
#include "platform/engine/log.h"
#include "platform/engine/runtime.h"
#include "settings_temp_folder.h"

using namespace platform;
using Kind = DeviceRequest::Kind;

namespace {

TEST(RecordingDevice, RecordsAndLogsEachRequestInOrder) {
    RecordingDevice device;
    engine::LogCapture log;
    device.toast("No, Network Available", ToastLength::Long);
    device.vibrate(30);
    // The pattern repeats from index 1, so the vibration goes on until it is cancelled; -1 would
    // play it once.
    device.vibrate({20, 20, 20, 20}, 1);
    EXPECT_TRUE(device.vibrating());
    device.cancelVibration();
    EXPECT_FALSE(device.vibrating());
    device.openUrl("https://example.invalid/privacy");
    device.share("Try this game", "/tmp/TempImages1.png");

    const auto& r = device.requests();
    // An assertion and not an expectation, since the lines below index up to r[5].
    ASSERT_EQ(r.size(), 6u);
    EXPECT_EQ(r[0].kind, Kind::Toast);
    EXPECT_EQ(r[0].text, "No, Network Available");
    EXPECT_EQ(r[0].length, ToastLength::Long);
    EXPECT_EQ(r[1].kind, Kind::Vibrate);
    EXPECT_EQ(r[1].milliseconds, 30);
    EXPECT_EQ(r[2].kind, Kind::VibratePattern);
    EXPECT_EQ(r[2].pattern, (std::vector<int64_t>{20, 20, 20, 20}));
    EXPECT_EQ(r[2].repeat, 1);
    EXPECT_EQ(r[3].kind, Kind::CancelVibration);
    EXPECT_EQ(r[4].kind, Kind::OpenUrl);
    EXPECT_EQ(r[4].text, "https://example.invalid/privacy");
    EXPECT_EQ(r[5].kind, Kind::Share);
    EXPECT_EQ(r[5].path, "/tmp/TempImages1.png");
    EXPECT_EQ(log.lines().size(), 6u);
    EXPECT_TRUE(log.contains("long toast \"No, Network Available\""));
}

TEST(RecordingDevice, RefusedRequestsAreLoggedNotRecorded) {
    RecordingDevice device;
    engine::LogCapture log;
    for (const char* url : {"", "file:///etc/passwd", "javascript:alert(1)", "https://", "http://a b", "http://a\nb"})
        device.openUrl(url);
    device.vibrate(0);
    device.vibrate({}, -1);
    device.vibrate({20, 20}, 2);   // repeat index past the end
    device.vibrate({20, -5}, -1);  // negative duration
    EXPECT_TRUE(device.requests().empty());
    // Six addresses and four vibrations are refused, with one log line each.
    EXPECT_EQ(log.lines().size(), 10u);
    EXPECT_FALSE(device.vibrating());

    // The scheme is matched without regard to case.
    EXPECT_TRUE(Device::isWebAddress("HTTP://example.invalid"));
    // A zero is allowed inside a pattern, as a wait before the first buzz, although vibrate(0) on
    // its own is refused.
    EXPECT_TRUE(Device::isPlayablePattern({0, 30}, -1));
}

TEST(RecordingDevice, QuitAsksTheRuntimeToQuit) {
    engine::Runtime runtime;
    RecordingDevice device;
    device.quit();
    EXPECT_TRUE(runtime.quitRequested());
    ASSERT_EQ(device.requests().size(), 1u);
    EXPECT_EQ(device.requests()[0].kind, Kind::Quit);
}

TEST(RecordingDevice, CaptureWritesTheBlankHeadlessScreenAsPng) {
    engine::Runtime runtime;
    // Width and height differ so that swapping them would show up in the header.
    runtime.screen().width = 64;
    runtime.screen().height = 32;
    TempFolder temp;
    RecordingDevice device;
    ASSERT_TRUE(device.captureScreen(temp.file("shot.png")));
    const std::string png = TempFolder::read(temp.file("shot.png"));
    ASSERT_GT(png.size(), 24u);
    // A PNG file starts with one non-text byte, so the letters begin at index 1.
    EXPECT_EQ(png.substr(1, 3), "PNG");
    // PNG stores numbers with the highest byte first. Each char goes through uint8_t because char
    // may be signed, and a byte of 128 or more would otherwise spread its sign over the upper
    // bits. The width is at 16, after the 8-byte signature and the chunk's 4-byte length and
    // 4-byte type.
    auto be32 = [&](size_t at) {
        return uint32_t(uint8_t(png[at])) << 24 | uint32_t(uint8_t(png[at + 1])) << 16 |
               uint32_t(uint8_t(png[at + 2])) << 8 | uint32_t(uint8_t(png[at + 3]));
    };
    EXPECT_EQ(be32(16), 64u);  // IHDR width
    EXPECT_EQ(be32(20), 32u);  // IHDR height
    EXPECT_EQ(png[25], 2);     // RGB colour type

    engine::LogCapture log;
    // The folder does not exist and is not created. Unlike a refused address, a failed capture is
    // still recorded, marked as not succeeded.
    EXPECT_FALSE(device.captureScreen(temp.file("missing/folder/shot.png")));
    EXPECT_TRUE(log.contains("cannot write the screen capture"));
    ASSERT_EQ(device.requests().size(), 2u);
    EXPECT_FALSE(device.requests()[1].succeeded);
}

TEST(RecordingDevice, CurrentFallsBackToARecordingDevice) {
    Device& fallback = Device::current();
    EXPECT_NE(dynamic_cast<RecordingDevice*>(&fallback), nullptr);
    {
        // Leaving this scope destroys the device while it is current, and the fallback must then
        // be current again.
        RecordingDevice mine;
        Device::setCurrent(&mine);
        Device::current().toast("hi");
        EXPECT_EQ(mine.requests().size(), 1u);
    }
    EXPECT_EQ(&Device::current(), &fallback);
}

}  // namespace

namespace {

// The toasts asked for wait on the runtime's screen one at a time, the oldest making way when too
// many pile up, and go in real time: a paused game's toasts go too.
TEST(ToastQueue, ShowsOneToastAtATimeForItsLengthInRealTime) {
    engine::Runtime rt;
    RecordingDevice device;
    device.toast("first", ToastLength::Short);
    device.toast("second", ToastLength::Long);
    // Both toasts were asked for before this lookup and are still found in the queue.
    auto& queue = rt.system<ToastQueue>();
    ASSERT_NE(queue.front(), nullptr);
    EXPECT_EQ(queue.front()->text, "first");
    rt.setTimeScale(0);
    // 119 steps of 1/60 s come to 1.98 s and the longer step after them to 2.02 s, so the short
    // toast ends at about 2 s. With the time scale at 0, only real time can have moved it on.
    for (int i = 0; i < 119; ++i) rt.step(1.f / 60);
    EXPECT_EQ(queue.front()->text, "first");
    rt.step(2.f / 60);
    EXPECT_EQ(queue.front()->text, "second");
    // 211 steps are about 3.52 s, enough for the long toast to end and leave the queue empty.
    for (int i = 0; i < 211; ++i) rt.step(1.f / 60);
    EXPECT_EQ(queue.front(), nullptr);

    // With four toasts asked for, "b" in front means that only "a" was dropped.
    for (const char* text : {"a", "b", "c", "d"}) device.toast(text, ToastLength::Short);
    EXPECT_EQ(queue.size(), ToastQueue::kMostWaiting);
    EXPECT_EQ(queue.front()->text, "b");
}

}  // namespace
