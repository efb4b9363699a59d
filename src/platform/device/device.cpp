/*
 * Keeps track of the device in use and holds the request checks that devices share.
 */
#include "platform/device/device.h"

#include "platform/current_service.h"
#include "platform/device/recording_device.h"

namespace platform {
namespace {
using Current = CurrentService<Device, RecordingDevice>;

// Setting bit 0x20 lowers ASCII letters and leaves ':' and '/' unchanged. A control character
// could match them too, but isWebAddress refuses those in its later scan.
bool startsWith(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (char(text[i] | 0x20) != prefix[i]) return false;  // prefix is lower case
    return true;
}
}  // namespace

Device::~Device() { Current::forget(this); }

Device& Device::current() { return Current::get(); }

void Device::setCurrent(Device* device) { Current::set(device); }

bool Device::isWebAddress(std::string_view url) {
    size_t scheme = startsWith(url, "https://") ? 8 : startsWith(url, "http://") ? 7 : 0;
    if (scheme == 0 || url.size() == scheme) return false;
    for (char c : url)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return false;
    return true;
}

bool Device::isPlayablePattern(const std::vector<int64_t>& pattern, int repeat) {
    // A pattern of three durations takes a repeat from -1 to 2.
    if (pattern.empty() || repeat < -1 || repeat >= int(pattern.size())) return false;
    for (int64_t ms : pattern)
        if (ms < 0) return false;
    return true;
}

}  // namespace platform
