/*
 * Starts and cancels a device vibration through two handlers bound by name; buzzing_ lets
 * OnDisable cancel only a buzz that was started here.
 */
#include "services/vibration_looping.h"

#include "platform/device/device.h"

VIbrationLooping::VIbrationLooping() {
    method<&VIbrationLooping::Loopibration>("Loopibration");
    method<&VIbrationLooping::stopVib>("stopVib");
}

void VIbrationLooping::Loopibration() {
    platform::Device::current().vibrate({20, 20, 20, 20}, 1);
    buzzing_ = true;
}

void VIbrationLooping::stopVib() {
    platform::Device::current().cancelVibration();
    buzzing_ = false;
}

void VIbrationLooping::OnDisable() {
    if (buzzing_) stopVib();
}
