#pragma once
// The device of a desktop: what a phone does with the system's own means. A web address (http
// or https only) opens in the desktop's browser through the system opener; the share sheet is the
// file manager, opened on the folder of the saved file, with a toast naming the file. Every
// request is also recorded and logged as the recording device does; vibrations are logged, as a
// desktop has no vibrator. The window wraps this device to show toasts and capture the screen.

#include <memory>

#include "platform/device/recording_device.h"
#include "platform/device/system_opener.h"

namespace platform {

class SystemDevice : public RecordingDevice {
public:
    explicit SystemDevice(std::string opener = "xdg-open") : opener_(std::move(opener)) {}

    void openUrl(std::string_view url) override;
    void share(std::string_view text, std::string_view filePath) override;
    // A desktop has no vibrator: vibrations are logged. A browser's vibrates where it can
    // (src/web/platform/system_vibration.cpp).
    void vibrate(int64_t milliseconds) override;
    void vibrate(const std::vector<int64_t>& pattern, int repeat) override;
    void cancelVibration() override;

    SystemOpener& opener() { return opener_; }

private:
    SystemOpener opener_;
};

}  // namespace platform
