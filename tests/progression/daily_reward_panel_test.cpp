/*
 * Drives DailyRewardPanel through opening, collecting and waiting, with a store and a clock that
 * the tests set by hand. SetUp wires an inactive object, open() activates it so that the panel
 * works from its saved state, and CollectRewardNow pays and starts a 24-hour wait. The tests then
 * move the clock and compare labels, marks and stored keys. Progress passes from one opening to
 * the next through the store, so a test can also begin mid-week by writing keys before open().
 */
#include "progression/daily_reward_panel.h"

#include "progression_fixture.h"

namespace {

class DailyRewardTest : public ProgressionTest {
protected:
    engine::GameObject* root = nullptr;
    DailyRewardPanel* panel = nullptr;

    void SetUp() override {
        ProgressionTest::SetUp();
        // Created inactive so that the fields below are set before the panel is first activated.
        root = &object("DailyReward", nullptr, false);
        panel = &root->addComponent<DailyRewardPanel>();
        panel->RewardByDay = {10, 20, 30, 40, 50, 60, 70};
        for (int d = 0; d < DailyRewardPanel::kDays; ++d) {
            panel->TikByDay.push_back(object("Tick" + std::to_string(d), root));
            panel->BGByDay.push_back(image("Back" + std::to_string(d), root));
        }
        panel->CollectReward = object("Collect", root);
        panel->Timer = object("Timer", root);
        panel->ScoreText = label("Score", root);
        panel->ApplesText = label("Apples", root);
        panel->CarrotsText = label("Carrots", root);
        panel->CoinsText = label("Coins", root);
        panel->RemainingTime = label("Remaining", root);
    }

    void open() { restart(*root); }
    void close() { root->setActive(false); }
    bool collectShown() const { return panel->CollectReward->activeSelf(); }
    bool timerShown() const { return panel->Timer->activeSelf(); }
    // Days are indexed from zero here but stored from one: index 0 goes with the key "Day1".
    bool ticked(int day) const { return panel->TikByDay[size_t(day)]->activeSelf(); }
    bool yellow(int day) const { return panel->BGByDay[size_t(day)]->color == engine::Color::yellow(); }
    std::string remaining() const { return panel->RemainingTime->text; }
};

TEST_F(DailyRewardTest, FirstOpeningOffersDayOneWithoutACountdown) {
    store.setInt("TotalCoins", 5);
    open();
    EXPECT_EQ(panel->DayNumber, 0);
    EXPECT_TRUE(collectShown());
    EXPECT_FALSE(timerShown());
    EXPECT_FALSE(panel->StartTimer);
    // The tick already shows on a day that is merely on offer; the yellow background is checked
    // after a payment.
    EXPECT_TRUE(ticked(0));
    EXPECT_FALSE(ticked(1));
    // The default of -1 tells a stored 0 from a missing key, so this proves that opening writes
    // the flag.
    EXPECT_EQ(stored("RewardCollected", -1), 0);
    EXPECT_EQ(panel->CoinsText->text, "5");
    EXPECT_FALSE(store.hasKey("DailyBonus"));
}

TEST_F(DailyRewardTest, CollectPaysMarksAndCountsTheFullWait) {
    store.setInt("TotalCoins", 5);
    open();
    panel->CollectRewardNow();
    EXPECT_EQ(stored("TotalCoins"), 15);
    EXPECT_EQ(panel->CoinsText->text, "15");
    EXPECT_EQ(stored("Day1"), 1);
    EXPECT_EQ(stored("RewardCollected"), 1);
    EXPECT_EQ(store.getString("DailyBonus"), platform::nowTimeStampText());
    EXPECT_TRUE(yellow(0));
    EXPECT_TRUE(timerShown());
    EXPECT_FALSE(collectShown());
    frame();
    // A fraction of a second has passed, and the countdown drops fractions, so 24 hours already
    // reads 23:59:59.
    EXPECT_EQ(remaining(), "23:59:59");

    // A second press during the wait pays nothing.
    panel->CollectRewardNow();
    EXPECT_EQ(stored("TotalCoins"), 15);

    close();
    clock.advance(10);
    open();
    EXPECT_TRUE(ticked(0));
    EXPECT_TRUE(yellow(0));
    EXPECT_FALSE(ticked(1));
    EXPECT_TRUE(timerShown());
    EXPECT_FALSE(collectShown());
    EXPECT_EQ(remaining(), "23:59:49");
    EXPECT_EQ(panel->DayNumber, DailyRewardPanel::kNoDay);
}

TEST_F(DailyRewardTest, TheWaitEndingWhileOpenOpensTheNextDay) {
    open();
    panel->CollectRewardNow();
    clock.advance(24 * 3600 - 3);
    frame();
    EXPECT_EQ(remaining(), "00:00:02");
    wait(2.1f);
    // Three seconds were left, so 2.1 s later the 24 hours are not quite over. The wait ends as
    // soon as the shown whole seconds reach zero.
    EXPECT_EQ(remaining(), "00:00:00");
    EXPECT_FALSE(panel->StartTimer);
    EXPECT_EQ(panel->DayNumber, 1);
    EXPECT_TRUE(collectShown());
    EXPECT_FALSE(timerShown());
    EXPECT_TRUE(ticked(1));
    EXPECT_EQ(stored("RewardCollected"), 0);

    panel->CollectRewardNow();
    EXPECT_EQ(stored("Day2"), 1);
    EXPECT_EQ(panel->CoinsText->text, "30");
}

TEST_F(DailyRewardTest, DaysAreNotCaughtUp) {
    open();
    panel->CollectRewardNow();
    clock.advance(25 * 3600);
    restart(*root);
    panel->CollectRewardNow();
    close();
    clock.advance(3 * 24 * 3600);
    open();
    // Three days have passed, yet the index moves on by one: days follow the number of
    // collections, not the calendar.
    EXPECT_EQ(panel->DayNumber, 2);
    EXPECT_TRUE(collectShown());
    panel->CollectRewardNow();
    EXPECT_EQ(stored("TotalCoins"), 10 + 20 + 30);
    EXPECT_EQ(stored("Day4"), 0);
}

TEST_F(DailyRewardTest, NothingIsOfferedAfterTheSeventhDay) {
    for (int d = 1; d <= 6; ++d) store.setInt("Day" + std::to_string(d), 1);
    store.setInt("RewardCollected", 0);
    open();
    EXPECT_EQ(panel->DayNumber, 6);
    panel->CollectRewardNow();
    clock.advance(24 * 3600 - 1);
    wait(1.1f);  // stays open across the end of the wait
    EXPECT_EQ(remaining(), "00:00:00");
    EXPECT_FALSE(collectShown());
    EXPECT_TRUE(timerShown());
    EXPECT_EQ(panel->DayNumber, DailyRewardPanel::kNoDay);

    close();
    clock.advance(3600);
    open();
    EXPECT_EQ(remaining(), "00:00:00");
    EXPECT_FALSE(collectShown());
    EXPECT_TRUE(timerShown());
    for (int d = 0; d < 7; ++d) EXPECT_TRUE(ticked(d) && yellow(d));
    panel->CollectRewardNow();
    // The first six days were flagged without being paid, so the balance is the seventh reward
    // alone, and the press after the last day added nothing.
    EXPECT_EQ(stored("TotalCoins"), 70);
}

TEST_F(DailyRewardTest, ClockSetBackLengthensTheWait) {
    open();
    panel->CollectRewardNow();
    close();
    clock.advance(-2 * 3600);
    open();
    EXPECT_TRUE(panel->StartTimer);
    // The time since the stamp is minus two hours, so 24 + 2 = 26 hours remain, less the fraction
    // that has passed.
    EXPECT_EQ(remaining(), "25:59:59");
    EXPECT_FALSE(collectShown());
}

TEST_F(DailyRewardTest, DamagedStampIsLoggedAndCountsAsLongAgo) {
    store.setInt("Day1", 1);
    store.setInt("RewardCollected", 1);
    store.setString("DailyBonus", "not a time");
    open();
    EXPECT_TRUE(logs.contains("not a time"));
    // The unreadable stamp stays in the store after opening; the panel just treats the wait as
    // over and offers the day after Day1.
    EXPECT_EQ(store.getString("DailyBonus"), "not a time");
    EXPECT_EQ(panel->DayNumber, 1);
    EXPECT_TRUE(collectShown());
}

}  // namespace
