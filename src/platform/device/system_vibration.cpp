/*
 * Passes vibration requests unchanged to the recording device, which checks, logs and records
 * them; no hardware is driven.
 */
#include "platform/device/system_device.h"

namespace platform {

void SystemDevice::vibrate(int64_t milliseconds) { RecordingDevice::vibrate(milliseconds); }

void SystemDevice::vibrate(const std::vector<int64_t>& pattern, int repeat) { RecordingDevice::vibrate(pattern, repeat); }

void SystemDevice::cancelVibration() { RecordingDevice::cancelVibration(); }

}  // namespace platform
