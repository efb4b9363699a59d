#include "desktop/desktop_device.h"

#include <algorithm>

#include "desktop/screen_capture.h"
#include "platform/engine/log.h"

namespace desktop {
namespace {
constexpr float kShortToast = 2.0f;
constexpr float kLongToast = 3.5f;
constexpr size_t kMaxToasts = 3;
}  // namespace

void DesktopDevice::toast(std::string_view text, platform::ToastLength length) {
    inner_.toast(text, length);
    if (toasts_.size() >= kMaxToasts) toasts_.erase(toasts_.begin());
    toasts_.push_back({std::string(text), length == platform::ToastLength::Long ? kLongToast : kShortToast});
}

void DesktopDevice::quit() {
    inner_.quit();
    quit_ = true;
}

bool DesktopDevice::captureScreen(const std::string& path) {
    const bool ok = writeScreenshot(path, window_.width(), window_.height());
    if (ok) engine::log("Screen captured to ", path);
    return ok;
}

void DesktopDevice::advance(float realSeconds) {
    // One toast shows at a time; the next waits for it to go, as a phone's toasts do, so that a
    // stack of messages never climbs over the panel that raised them.
    if (toasts_.empty()) return;
    toasts_.front().secondsLeft -= realSeconds;
    if (toasts_.front().secondsLeft <= 0) toasts_.erase(toasts_.begin());
}

}  // namespace desktop
