#pragma once
// The device as the window sees it: the screen is captured from the window, quitting closes it;
// everything else (toasts too, which the screens' toast panel shows) goes to the device that was
// in use before, which carries out or records the request.

#include <vector>

#include "desktop/window.h"
#include "platform/device/device.h"

namespace desktop {

class DesktopDevice : public platform::Device {
public:
    DesktopDevice(platform::Device& inner, const Window& window) : inner_(inner), window_(window) {}

    void toast(std::string_view text, platform::ToastLength length) override { inner_.toast(text, length); }
    void vibrate(int64_t milliseconds) override { inner_.vibrate(milliseconds); }
    void vibrate(const std::vector<int64_t>& pattern, int repeat) override { inner_.vibrate(pattern, repeat); }
    void cancelVibration() override { inner_.cancelVibration(); }
    void openUrl(std::string_view url) override { inner_.openUrl(url); }
    void quit() override;
    void share(std::string_view text, std::string_view filePath) override { inner_.share(text, filePath); }
    bool captureScreen(const std::string& path) override;

    bool quitRequested() const { return quit_; }

private:
    platform::Device& inner_;
    const Window& window_;
    bool quit_ = false;
};

}  // namespace desktop
