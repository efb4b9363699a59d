#include <gtest/gtest.h>

#include <string>

#include "platform/settings/settings.h"

using platform::Settings;

namespace {

// Keys of every length, far more of them than a store keeps room for ahead of time.
std::string keyNumber(int i) { return "Key" + std::string(size_t(i % 70), 'k') + std::to_string(i); }

void writeAndReadBack(Settings& store, int count) {
    for (int i = 0; i < count; ++i) store.setInt(keyNumber(i), i);
    EXPECT_EQ(store.size(), size_t(count));
    for (int i = 0; i < count; ++i) EXPECT_EQ(store.getInt(keyNumber(i), -1), i) << keyNumber(i);
    EXPECT_FALSE(store.hasKey(keyNumber(count)));
}

TEST(SettingsNewKeys, EveryNewKeyKeepsItsValueBeforeAndAfterAWipe) {
    Settings store;
    writeAndReadBack(store, 200);
    store.deleteKey(keyNumber(3));
    store.setString(keyNumber(3), "back");
    EXPECT_EQ(store.getString(keyNumber(3)), "back");
    store.deleteAll();
    EXPECT_EQ(store.size(), 0u);
    writeAndReadBack(store, 100);
}

}  // namespace
