#pragma once
// The headless device: records every request in order and logs it, so tests and scripted runs
// can see what the player would have seen or felt. A toast is also queued on the current
// runtime's screen (ToastQueue), headless as in the window.
//
// Requests it would refuse on a real device (an address that is not a web address, a pattern
// that cannot be played) are logged and not recorded. quit() also asks the current runtime to
// quit. captureScreen writes the headless screen, which shows nothing: a black image of the
// runtime's screen size.

#include <string>
#include <vector>

#include "platform/device/device.h"

namespace platform {

struct DeviceRequest {
    enum class Kind { Toast, Vibrate, VibratePattern, CancelVibration, OpenUrl, Quit, Share, CaptureScreen };
    Kind kind;
    std::string text{};             // toast text, address, share text
    std::string path{};             // shared file, capture file
    ToastLength length = ToastLength::Short;
    int64_t milliseconds = 0;       // one-shot vibration
    std::vector<int64_t> pattern{}; // pattern vibration
    int repeat = -1;
    bool succeeded = true;          // capture written
};

class RecordingDevice : public Device {
public:
    void toast(std::string_view text, ToastLength length = ToastLength::Short) override;
    void vibrate(int64_t milliseconds) override;
    void vibrate(const std::vector<int64_t>& pattern, int repeat) override;
    void cancelVibration() override;
    void openUrl(std::string_view url) override;
    void quit() override;
    void share(std::string_view text, std::string_view filePath) override;
    bool captureScreen(const std::string& path) override;

    const std::vector<DeviceRequest>& requests() const { return requests_; }
    void clear() { requests_.clear(); }
    // Whether a looping pattern is playing (started and not cancelled since).
    bool vibrating() const { return looping_; }

private:
    std::vector<DeviceRequest> requests_;
    bool looping_ = false;
};

}  // namespace platform
