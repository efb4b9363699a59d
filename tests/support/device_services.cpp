/*
 * Makes a test's own clock, network, device and addresses the current ones for the whole process,
 * and takes them down in the destructor. The current pointers refer to members of this object, so
 * it must outlive the code that uses them.
 */
#include "support/device_services.h"

#include <gtest/gtest.h>

#include "platform/settings/settings.h"
#include "support/scratch_folder.h"

namespace testing_support {

// savedAddresses_ copies the addresses before the body overwrites them.
DeviceServices::DeviceServices(engine::Runtime& runtime)
    : clock(platform::DateTime::fromCivil(2025, 3, 10, 21, 0, 0, platform::DateTimeKind::Utc)),
      network(runtime),
      folder(MakeScratchFolder()),
      savedAddresses_(platform::ServiceAddresses::current()) {
    EXPECT_FALSE(folder.empty()) << "no scratch folder";
    platform::Settings::current().deleteAll();
    platform::Clock::setCurrent(&clock);
    clock.followRuntime(&runtime);
    platform::Network::setCurrent(&network);
    platform::Device::setCurrent(&device);
    platform::ServiceAddresses::current() = {};
    platform::ServiceAddresses::current().pingTarget = kPingTarget;
    runtime.app().persistentDataPath = folder;
}

DeviceServices::~DeviceServices() {
    // The pointers are cleared here because the members they refer to die right after this body.
    platform::Network::setCurrent(nullptr);
    platform::Device::setCurrent(nullptr);
    clock.followRuntime(nullptr);
    platform::Clock::setCurrent(nullptr);
    platform::ServiceAddresses::current() = savedAddresses_;
    platform::Settings::current().deleteAll();
    RemoveScratchFolder(folder);
}

}  // namespace testing_support
