#pragma once
// What the game asks of the device it runs on: short messages (toasts), the vibrator, opening a
// web address, quitting, the share sheet and capturing the screen.
//
// Game code asks Device::current(). Until a window back end installs its own, that is a
// RecordingDevice, which carries out nothing on a real device but records and logs each request.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class ToastLength { Short, Long };

class Device {
public:
    Device() = default;
    virtual ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    // The device in use: a process-wide RecordingDevice until another one is set.
    static Device& current();
    // Makes `device` the one in use (nullptr returns to the recording device). The caller keeps
    // ownership; a device being destroyed stops being current by itself.
    static void setCurrent(Device* device);

    virtual void toast(std::string_view text, ToastLength length = ToastLength::Short) = 0;
    // Vibrates once for `milliseconds`.
    virtual void vibrate(int64_t milliseconds) = 0;
    // Plays `pattern`: durations in milliseconds, alternately off and on, starting with off.
    // With `repeat` >= 0 the pattern then loops from that index until cancelled; -1 plays once.
    virtual void vibrate(const std::vector<int64_t>& pattern, int repeat) = 0;
    virtual void cancelVibration() = 0;
    // Opens a web address (http or https) in the browser.
    virtual void openUrl(std::string_view url) = 0;
    // Ends the app.
    virtual void quit() = 0;
    // Opens the share sheet with a text and, unless `filePath` is empty, one attached file.
    virtual void share(std::string_view text, std::string_view filePath) = 0;
    // Writes the screen as an RGB PNG at `path`; false when it could not.
    virtual bool captureScreen(const std::string& path) = 0;

    // Checks shared by every device: an address the browser may open (http or https, no
    // spaces or control characters) and a vibration pattern that can be played.
    static bool isWebAddress(std::string_view url);
    static bool isPlayablePattern(const std::vector<int64_t>& pattern, int repeat);
};

}  // namespace platform
