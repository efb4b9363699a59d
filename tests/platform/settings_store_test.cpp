/*
 * Covers the settings store in memory: values of three kinds under text keys, the replaceable
 * current store, and keys made of a prefix and a number. Each key holds one value together with
 * its kind, and a getter for another kind returns the caller's default instead of converting. No
 * file or runtime takes part, so what is written lasts as long as the store object.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/settings/family_key.h"
#include "platform/settings/settings.h"

using platform::Settings;

TEST(SettingsStore, KindsDefaultsAndPresence) {
    Settings store;
    EXPECT_EQ(store.getInt("TotalCoins"), 0);
    EXPECT_EQ(store.getInt("ratePopupCount", 1), 1);
    EXPECT_EQ(store.getFloat("MagnetPower"), 0.0f);
    EXPECT_EQ(store.getString("Indexes"), "");
    EXPECT_EQ(store.getString("DailyBonus", "x"), "x");
    EXPECT_FALSE(store.hasKey("StartDate"));

    // The smallest int is written as a subtraction because 2147483648 does not fit an int, and the
    // minus sign applies only after the literal has been read.
    store.setInt("TotalCoins", -2147483647 - 1);
    store.setFloat("MagnetPower", 12.5f);
    store.setString("Indexes", "4,0,6");
    EXPECT_EQ(store.getInt("TotalCoins", 7), -2147483647 - 1);
    EXPECT_EQ(store.getFloat("MagnetPower", 7), 12.5f);
    EXPECT_EQ(store.getString("Indexes", "7"), "4,0,6");
    EXPECT_TRUE(store.hasKey("Indexes"));
    EXPECT_EQ(store.size(), 3u);

    // Family keys and plain keys are different keys.
    store.setFloat("Progress", 0.4f);
    store.setInt("Progress3", 5);
    EXPECT_EQ(store.getFloat("Progress"), 0.4f);
    EXPECT_EQ(store.getInt("Progress3"), 5);
}

TEST(SettingsStore, ReadOfAnotherKindGivesTheDefault) {
    Settings store;
    store.setInt("Audio", 1);
    store.setFloat("Progress", 0.2f);
    store.setString("RefreshTime", "12");
    // The stored 1 is not converted to 1.0; the caller's -1 comes back.
    EXPECT_EQ(store.getFloat("Audio", -1), -1);
    EXPECT_EQ(store.getString("Audio", "d"), "d");
    EXPECT_EQ(store.getInt("Progress", -1), -1);
    // The text "12" would parse as a number, yet a string is not read as an int.
    EXPECT_EQ(store.getInt("RefreshTime", -1), -1);
    EXPECT_TRUE(store.hasKey("RefreshTime"));

    // A write of another kind replaces the value and its kind.
    store.setString("Audio", "on");
    EXPECT_EQ(store.getInt("Audio", -1), -1);
    EXPECT_EQ(store.getString("Audio"), "on");
}

TEST(SettingsStore, DeleteKeyAndDeleteAll) {
    Settings store;
    store.setInt("A", 1);
    store.setInt("B", 2);
    store.deleteKey("A");
    // Deleting an absent key changes nothing, so the size below is still 1.
    store.deleteKey("missing");
    EXPECT_FALSE(store.hasKey("A"));
    EXPECT_EQ(store.getInt("A", 9), 9);
    EXPECT_EQ(store.size(), 1u);
    store.deleteAll();
    EXPECT_FALSE(store.hasKey("B"));
    EXPECT_EQ(store.size(), 0u);
    store.setInt("A", 3);
    EXPECT_EQ(store.getInt("A"), 3);
}

TEST(SettingsStore, SpecialFloatsAndOddKeysKeepTheirValue) {
    Settings store;
    store.setFloat("nan", std::nanf(""));
    store.setFloat("inf", INFINITY);
    store.setString("", "empty key");
    // The length 3 keeps the zero byte inside the value; without it the string would end after
    // "a".
    store.setString("it's \"quoted\"; DROP TABLE settings", std::string("a\0b", 3));
    EXPECT_TRUE(std::isnan(store.getFloat("nan")));
    EXPECT_EQ(store.getFloat("inf"), INFINITY);
    EXPECT_EQ(store.getString(""), "empty key");
    EXPECT_EQ(store.getString("it's \"quoted\"; DROP TABLE settings"), std::string("a\0b", 3));
}

TEST(SettingsStore, CurrentFallsBackToTheInMemoryStore) {
    // Fetched before any store is set here, so this is the one that current() returns when none
    // has been chosen.
    Settings& fallback = Settings::current();
    {
        // This store is destroyed while it is current, and nobody resets the pointer. Its
        // destruction has to do that, or current() would return a dangling reference.
        Settings mine;
        Settings::setCurrent(&mine);
        EXPECT_EQ(&Settings::current(), &mine);
        Settings::current().setInt("Tutorial", 1);
        EXPECT_EQ(mine.getInt("Tutorial"), 1);
    }
    // A store that goes away stops being current.
    EXPECT_EQ(&Settings::current(), &fallback);
    EXPECT_FALSE(fallback.hasKey("Tutorial"));
    Settings::setCurrent(nullptr);
    EXPECT_EQ(&Settings::current(), &fallback);
}

TEST(SettingsStore, FamilyKeysAreThePrefixAndTheNumber) {
    using platform::FamilyKey;
    EXPECT_EQ(FamilyKey("Unicorn", 3).view(), "Unicorn3");
    EXPECT_EQ(FamilyKey("Day", 7).view(), "Day7");
    EXPECT_EQ(FamilyKey("isActivated", 0).view(), "isActivated0");
    // This number needs more than 32 bits, so the key has to take a wider type than int.
    EXPECT_EQ(FamilyKey("X", 1234567890123).view(), "X1234567890123");
    const std::string longPrefix(60, 'p');
    // 60 characters and two digits make 62, and neither part may be cut off.
    EXPECT_EQ(FamilyKey(longPrefix, 12).view(), longPrefix + "12");

    Settings store;
    // The temporary key is gone after this statement, so the lookup by plain text works because
    // the store keeps its own copy of the name.
    store.setInt(FamilyKey("Progress", 4), 9);
    EXPECT_EQ(store.getInt("Progress4"), 9);
    EXPECT_FALSE(store.hasKey("Progress"));
}
