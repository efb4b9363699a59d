/*
 * Adds desktop actions on top of the recording device, whose version of each request runs first to
 * log and record it.
 */
#include "platform/device/system_device.h"

#include <filesystem>

#include "platform/engine/log.h"

namespace platform {

void SystemDevice::openUrl(std::string_view url) {
    RecordingDevice::openUrl(url);  // logs and refuses what is not a web address
    // The base call returns nothing, so the check is repeated here to keep a refused address from
    // the opener.
    if (isWebAddress(url)) opener_.open(std::string(url));
}

void SystemDevice::share(std::string_view text, std::string_view filePath) {
    RecordingDevice::share(text, filePath);
    if (filePath.empty()) return;
    std::error_code error;
    if (!std::filesystem::is_regular_file(std::filesystem::path(filePath), error)) {
        engine::log("Device: nothing to share, ", filePath, " is not a file");
        return;
    }
    const std::string folder = std::filesystem::path(filePath).parent_path().string();
    // A bare name such as "shot.png" has an empty parent path, so the working directory is opened.
    opener_.open(folder.empty() ? std::string(".") : folder);
    toast("Saved to " + std::string(filePath), ToastLength::Long);
}

}  // namespace platform
