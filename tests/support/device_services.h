#pragma once
// What the game's services stand on in a test, set up on a runtime and put back when it goes: a
// fixed clock (10 March 2025, 21:00 UTC) that follows the runtime, a scripted network, a recording
// device, an empty store, no addresses except a ping target (never contacted: the network is
// scripted), and a scratch folder as the app's data folder.
//
//   engine::Runtime runtime;
//   testing_support::DeviceServices services{runtime};

#include <string>

#include "platform/clock/fixed_clock.h"
#include "platform/config/service_addresses.h"
#include "platform/device/recording_device.h"
#include "platform/engine/runtime.h"
#include "platform/network/scripted_network.h"

namespace testing_support {

class DeviceServices {
public:
    static constexpr const char* kPingTarget = "192.0.2.1";

    explicit DeviceServices(engine::Runtime& runtime);
    ~DeviceServices();
    DeviceServices(const DeviceServices&) = delete;
    DeviceServices& operator=(const DeviceServices&) = delete;

    platform::FixedClock clock;
    platform::ScriptedNetwork network;
    platform::RecordingDevice device;
    const std::string folder;

private:
    platform::ServiceAddresses savedAddresses_;
};

}  // namespace testing_support
