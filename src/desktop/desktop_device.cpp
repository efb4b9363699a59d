/*
 * Quitting passes the request on first, then raises a flag that stays set; a capture takes the
 * window's current size and logs only success.
 */
#include "desktop/desktop_device.h"

#include "desktop/screen_capture.h"
#include "platform/engine/log.h"

namespace desktop {

void DesktopDevice::quit() {
    inner_.quit();
    quit_ = true;
}

bool DesktopDevice::captureScreen(const std::string& path) {
    const bool ok = writeScreenshot(path, window_.width(), window_.height());
    if (ok) engine::log("Screen captured to ", path);
    return ok;
}

}  // namespace desktop
