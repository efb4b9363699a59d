/*
 * Takes local notifications through a restart, their due times and a malformed schedule file. A
 * fixed clock decides when a reminder is due, and stepped frames give the system the chance to
 * notice it, so tests advance the clock first and step afterwards. The schedule is kept in the
 * runtime's data folder, which is why a second runtime on the same folder acts as a restart.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/clock/fixed_clock.h"
#include "platform/engine/log.h"
#include "platform/engine/stepping.h"
#include "platform/notifications/notifications.h"

namespace {

struct NotificationsFixture : ::testing::Test {
    // The process id in the name keeps test processes that run side by side out of each other's
    // folder.
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("unicorn-notifications-test-" + std::to_string(getpid()));
    platform::FixedClock clock{platform::DateTime::fromCivil(2025, 1, 1, 12, 0, 0, platform::DateTimeKind::Utc)};

    void SetUp() override {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        platform::Clock::setCurrent(&clock);
    }
    void TearDown() override {
        // The current clock is a pointer to a member of this fixture, so it must be cleared before
        // the fixture is destroyed.
        platform::Clock::setCurrent(nullptr);
        std::filesystem::remove_all(folder);
    }
    platform::LocalNotification reminder(int days, const std::string& channel) {
        return {"Title", "Text", "icon_0", "icon_1", clock.localNow().addSeconds(days * 86400), channel};
    }
};

TEST_F(NotificationsFixture, ScheduleSurvivesARestartAndShowsWhenDue) {
    {
        engine::Runtime runtime;
        // Set before the first Notifications::of() call, so that the schedule is looked for in the
        // test folder.
        runtime.app().persistentDataPath = folder.string();
        auto& n = platform::Notifications::of(runtime);
        engine::LogCapture log;
        EXPECT_FALSE(n.schedule(reminder(1, "day1")));  // no such channel yet
        EXPECT_TRUE(log.contains("channel 'day1' is not registered"));
        n.registerChannel({"day1", "Day 1"});
        n.registerChannel({"day3", "Day 3"});
        EXPECT_TRUE(n.schedule(reminder(1, "day1")));
        EXPECT_TRUE(n.schedule(reminder(3, "day3")));
    }
    engine::Runtime runtime;
    runtime.app().persistentDataPath = folder.string();
    auto& n = platform::Notifications::of(runtime);
    ASSERT_EQ(n.scheduled().size(), 2u);
    EXPECT_TRUE(n.hasChannel("day3"));
    std::vector<std::string> presented;
    n.setPresenter([&](const platform::LocalNotification& shown) {
        presented.push_back(shown.channel);
        return true;
    });
    // Ten seconds short of the day1 reminder, so the frames stepped next must present nothing.
    clock.advance(86400 - 10);
    engine::seconds(runtime, 2);
    EXPECT_TRUE(presented.empty());
    clock.advance(10);
    engine::seconds(runtime, 1.1f);
    EXPECT_EQ(presented, std::vector<std::string>{"day1"});
    EXPECT_EQ(n.scheduled().size(), 1u);
    // The clock now stands four days after the start, one day past the day3 reminder.
    clock.advance(3 * 86400);
    engine::LogCapture log;
    // Without a presenter, a due notification goes to the log and still counts as shown, which
    // gives two entries in shown() at the end.
    n.setPresenter(nullptr);
    engine::seconds(runtime, 1.1f);
    EXPECT_TRUE(log.contains("notification [day3] Title: Text (logged only)"));
    EXPECT_EQ(n.shown().size(), 2u);
}

TEST_F(NotificationsFixture, UnreadableScheduleStartsEmpty) {
    // This is valid JSON, but the channel's id is a number where registered channels have a
    // string, so it is the entry that fails and not the parsing.
    std::ofstream(folder / "notifications.json") << R"({"channels": [{"id": 3}], "scheduled": []})";
    engine::Runtime runtime;
    runtime.app().persistentDataPath = folder.string();
    engine::LogCapture log;
    auto& n = platform::Notifications::of(runtime);
    EXPECT_TRUE(n.channels().empty());
    EXPECT_TRUE(log.contains("has a malformed entry"));
}

}  // namespace
