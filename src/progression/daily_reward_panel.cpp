/*
 * Runs the daily reward from saved values: a collected flag per day, the time of the last collect
 * and RewardCollected. OnEnable reads that time, PapulateData redraws marks and balances, and
 * CheckDay picks the first uncollected day once the wait is over. While StartTimer is set, Update
 * recomputes the wait from the clock and calls CheckDay when it runs out. CollectRewardNow pays,
 * saves and starts the next wait. Days count from 1 in the store but from 0 in DayNumber and the
 * vectors.
 */
#include "progression/daily_reward_panel.h"

#include <algorithm>
#include <cmath>

#include "platform/clock/time_stamp.h"
#include "platform/engine/log.h"
#include "platform/settings/settings.h"
#include "progression/panel_tools.h"
#include "progression/stored_keys.h"

namespace {

bool Collected(int day) { return StoredInt(FamilyKey(StoredKeys::Day, day)) == 1; }

}  // namespace

DailyRewardPanel::DailyRewardPanel() { method<&DailyRewardPanel::CollectRewardNow>("CollectRewardNow"); }

void DailyRewardPanel::ReadLastCollect() {
    lastCollect_ = platform::parseTimeStamp(
        platform::Settings::current().getString(StoredKeys::DailyBonus, platform::kDefaultTimeStampText));
}

// Returns one less than it leaves in RemaingTime, and callers treat 0 or below as over. With 24
// hours, 0 seconds elapsed gives 86399 and 86399 elapsed gives 0.
int DailyRewardPanel::TimeLeft() {
    const int64_t elapsed = platform::elapsedSecondsSince(lastCollect_);
    const double remaining = double(TotalTimeInHours) * 3600 - double(elapsed);
    // The clamp keeps the conversion to int in range when the last collect lies extremely far from
    // now.
    RemaingTime = int(std::clamp(std::floor(remaining), -2e9, 2e9));
    return RemaingTime - 1;
}

void DailyRewardPanel::TimeFormat(int seconds) { ShowRemaining(seconds); }

void DailyRewardPanel::ShowRemaining(int seconds) {
    if (seconds == shownSeconds_) return;
    shownSeconds_ = seconds;
    SetLabel(RemainingTime, platform::remainingTimeText(seconds));
}

void DailyRewardPanel::OnEnable() {
    DayNumber = kNoDay;
    // Makes the next ShowRemaining write its label, which it skips for a value already shown.
    shownSeconds_ = -1;
    ReadLastCollect();
    StartTimer = false;
    if (!platform::Settings::current().getString(StoredKeys::DailyBonus).empty()) {
        temp = TimeLeft();
        if (temp > 0)
            StartTimer = true;
        else
            ShowRemaining(0);
    }
    PapulateData();
}

void DailyRewardPanel::Update() {
    if (!StartTimer) return;
    temp = TimeLeft();
    if (temp > 0) {
        ShowRemaining(temp);
        return;
    }
    ShowRemaining(0);
    CheckDay(0);
    StartTimer = false;
}

void DailyRewardPanel::ShowMark(int day, bool shown) {
    if (day >= 0 && day < int(TikByDay.size())) ShowObject(TikByDay[size_t(day)], shown, "day mark");
}

void DailyRewardPanel::TintCollected(int day) {
    if (day >= 0 && day < int(BGByDay.size()) && BGByDay[size_t(day)])
        BGByDay[size_t(day)]->color = engine::Color::yellow();
}

void DailyRewardPanel::PapulateData() {
    for (int d = 0; d < int(TikByDay.size()); ++d) ShowMark(d, false);
    for (int d = 1; d <= int(TikByDay.size()); ++d) {
        if (!Collected(d)) continue;
        ShowMark(d - 1, true);
        TintCollected(d - 1);
    }
    SetLabel(CoinsText, StoredInt(StoredKeys::TotalCoins));
    SetLabel(CarrotsText, StoredInt(StoredKeys::TotalCarrots));
    SetLabel(ApplesText, StoredInt(StoredKeys::TotalApples));
    SetLabel(ScoreText, StoredInt(StoredKeys::BestScore));
    int sec = 0;
    if (StartTimer) {
        sec = TimeLeft();
        ShowRemaining(sec);
    }
    CheckDay(sec);
}

// A positive sec leaves DayNumber alone; after OnEnable that is kNoDay, so just the timer shows.
// With days 1 and 2 collected and sec at 0, DayNumber becomes 2, the index of day 3. With all
// seven collected it stays kNoDay and the timer stays up.
void DailyRewardPanel::CheckDay(int sec) {
    if (sec <= 0) {
        DayNumber = kNoDay;
        for (int d = 1; d <= kDays; ++d) {
            if (Collected(d)) continue;
            DayNumber = d - 1;
            ShowMark(DayNumber, true);
            break;
        }
    }
    const bool open = DayNumber != kNoDay;
    if (sec <= 0 && Collected(1) && StoredInt(StoredKeys::RewardCollected) != 1 && open) {
        RewardBtn();
        return;
    }
    TimerBtn();
    if (!open) return;
    RewardBtn();
    ShowMark(DayNumber, true);
    StoreInt(StoredKeys::RewardCollected, 0);
}

void DailyRewardPanel::RewardBtn() {
    ShowObject(CollectReward, true, "collect button");
    ShowObject(Timer, false, "daily reward timer");
    ShowToday(true);
}

void DailyRewardPanel::TimerBtn() {
    ShowObject(CollectReward, false, "collect button");
    ShowObject(Timer, true, "daily reward timer");
    ShowToday(false);
}

void DailyRewardPanel::ShowToday(bool collectable) {
    for (int d = 0; d < int(TodayByDay.size()); ++d)
        if (TodayByDay[size_t(d)]) TodayByDay[size_t(d)]->setActive(collectable && d == DayNumber);
}

// Uses dayID as an unchecked index; CollectRewardNow tests it against RewardByDay first.
void DailyRewardPanel::Unlock(int dayID) {
    SetLabel(CoinsText, AddToStoredInt(StoredKeys::TotalCoins, RewardByDay[size_t(dayID)]));
    TimerBtn();
}

void DailyRewardPanel::CollectRewardNow() {
    // DayNumber keeps its value after a collect, so the saved flag is what refuses a second tap.
    // kNoDay fails the range test.
    if (DayNumber < 0 || DayNumber >= kDays || DayNumber >= int(RewardByDay.size()) || Collected(DayNumber + 1)) {
        engine::log("No daily reward to collect (day ", DayNumber, ")");
        return;
    }
    PlayMenuSound(SoundTypeClass::SoundType::Reward);
    Unlock(DayNumber);
    TintCollected(DayNumber);
    StoreInt(FamilyKey(StoredKeys::Day, DayNumber + 1), 1);
    StoreInt(StoredKeys::RewardCollected, 1);
    platform::Settings::current().setString(StoredKeys::DailyBonus, platform::nowTimeStampText());
    // Update measures against lastCollect_, so it must hold the new time before StartTimer is set;
    // the old one would end the wait at once.
    ReadLastCollect();
    StartTimer = true;
}
