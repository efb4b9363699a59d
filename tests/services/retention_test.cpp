/*
 * Checks what is meant to bring a player back: the scheduled reminders, the retention event and
 * the rating prompt. All three depend on values kept in the settings between starts, such as
 * "AlreadyStarted", "StartDate" and "ratePopupCount". A test plays several starts by destroying
 * and rebuilding components while settings, data folder and clock carry on. Results are read from
 * the notification list, the analytics file and the device requests.
 */
#include "services_fixture.h"

#include <fstream>

#include "platform/clock/time_stamp.h"
#include "platform/notifications/notifications.h"
#include "services/popup_handler_zor.h"

namespace {

TEST_F(ServicesFixture, FirstStartSchedulesTenRemindersOnce) {
    ids = nullptr;
    start([](AssignAdIds_ZOR& s) {
        s.pushNotificationTitle = "Your unicorn misses you";
        s.pushNotificationDescription = "Come back for a run";
    });
    auto& notifications = platform::Notifications::of(runtime);
    const auto& scheduled = notifications.scheduled();
    ASSERT_EQ(scheduled.size(), 10u);
    const int days[] = {1, 3, 5, 7, 11, 15, 19, 23, 28, 31};
    const platform::DateTime start = clock.localNow();
    for (size_t i = 0; i < 10; ++i) {
        SCOPED_TRACE(days[i]);
        EXPECT_EQ(scheduled[i].channel, "day" + std::to_string(days[i]));
        EXPECT_EQ(scheduled[i].title, "Your unicorn misses you");
        EXPECT_EQ(scheduled[i].text, "Come back for a run");
        EXPECT_EQ(scheduled[i].smallIcon, "icon_0");
        EXPECT_EQ(scheduled[i].largeIcon, "icon_1");
        // Each reminder lies a whole number of days after the clock's reading and so keeps its
        // time of day; the hour of 21 checked next is also the hour of that reading.
        EXPECT_EQ(scheduled[i].fireTime.ticks - start.ticks, days[i] * platform::kTicksPerDay);
        EXPECT_EQ(scheduled[i].fireTime.hour(), 21);
        EXPECT_TRUE(notifications.hasChannel(scheduled[i].channel));
    }
    EXPECT_EQ(platform::Settings::current().getInt("AlreadyStarted"), 1);
    // The stored "AlreadyStarted" turns this call into a no-op; without that guard the list would
    // grow to twenty.
    ids->SetupNotificationForAMonth();  // a later start
    EXPECT_EQ(notifications.scheduled().size(), 10u);
}

TEST_F(ServicesFixture, RetentionEventAndStartDate) {
    start();
    auto& settings = platform::Settings::current();
    const std::string firstStamp = settings.getString("StartDate");
    ASSERT_FALSE(firstStamp.empty());
    EXPECT_EQ(platform::parseTimeStamp(firstStamp), ids->oldDate);
    std::ifstream spool(dataFolder / "analytics.jsonl");
    std::string line;
    // The file holds one event per line. The stream stays open and keeps its position, so the
    // getline() after the second start reads that start's event.
    ASSERT_TRUE(std::getline(spool, line));
    EXPECT_NE(line.find(R"("event":"Self Retention")"), std::string::npos) << line;
    EXPECT_NE(line.find(R"("AssignAdIds":"0")"), std::string::npos) << line;

    // Two and a half days later, another start.
    runtime.destroy(*services);
    engine::frames(runtime, 1);
    // The event reports the days since "StartDate" as text, so 216000 s must come out as 2.5. This
    // works only if the second start leaves the first stamp alone.
    clock.advance(2 * 86400 + 43200);
    start();
    EXPECT_EQ(settings.getString("StartDate"), firstStamp);
    ASSERT_TRUE(std::getline(spool, line));
    EXPECT_NE(line.find(R"("AssignAdIds":"2.50000)"), std::string::npos) << line;  // plus the frames stepped
}

TEST_F(ServicesFixture, RatingPromptOnEveryThirdStartUntilRated) {
    platform::ServiceAddresses::current().storePagePrefix = "http://127.0.0.1/store?id=";
    start();
    auto& settings = platform::Settings::current();
    auto& popup = runtime.createObject("RatePopup");
    popup.setActive(false);
    std::vector<bool> shown;
    for (int i = 1; i <= 7; ++i) {
        // Hidden again in each round, so that an active popup is the work of the current handler.
        popup.setActive(false);
        auto& handler = runtime.createObject("Popups").addComponent<PopupHandler_ZOR>();
        handler.rateUsPopUp = &popup;
        engine::frames(runtime, 1);
        shown.push_back(handler.showingRatePopup);
        EXPECT_EQ(popup.activeSelf(), handler.showingRatePopup);
        // The count is already one ahead when it is read, at 4 after the third start. Starts 3 and
        // 6 prompt; start 7 would not be due anyway, so the check with a count of 9 below is the
        // one that proves rating ends the prompts.
        if (i == 3) EXPECT_EQ(settings.getInt("ratePopupCount"), 4);
        if (i == 6) handler.RateUs();
        runtime.destroy(handler.gameObject());
    }
    EXPECT_EQ(shown, (std::vector<bool>{false, false, true, false, false, true, false}));
    EXPECT_EQ(settings.getInt("AppRate"), 1);
    ASSERT_FALSE(device.requests().empty());
    EXPECT_EQ(device.requests().back().text, "http://127.0.0.1/store?id=" + runtime.app().identifier);
    settings.setInt("ratePopupCount", 9);  // whatever the count
    auto& handler = runtime.createObject("Popups").addComponent<PopupHandler_ZOR>();
    handler.rateUsPopUp = &popup;
    engine::frames(runtime, 1);
    EXPECT_FALSE(handler.showingRatePopup);
}

TEST_F(ServicesFixture, RateUsWithoutAStorePageKeepsPrompting) {
    start();
    auto& handler = runtime.createObject("Popups").addComponent<PopupHandler_ZOR>();
    engine::frames(runtime, 1);
    // This test sets no store page, so there is nothing to open. "AppRate" must then stay 0, or
    // the player would count as having rated.
    handler.RateUs();
    EXPECT_EQ(platform::Settings::current().getInt("AppRate"), 0);
}

}  // namespace
