#pragma once
// The seven-day daily reward: day 1 at once, each later day TotalTimeInHours after the previous
// collect, with a countdown until then measured against the clock (so it runs on while the game
// is closed). Collected days stay collected; after day 7 nothing more is offered.

#include <vector>

#include "platform/clock/date_time.h"

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"

class DailyRewardPanel : public engine::Cloneable<DailyRewardPanel> {
public:
    static constexpr int kNoDay = 100;
    static constexpr int kDays = 7;

    std::vector<int> RewardByDay;
    std::vector<engine::Ref<engine::GameObject>> TikByDay;
    std::vector<engine::Ref<engine::Image>> BGByDay;
    // Each day's "Today" mark, shown on the day that can be collected now.
    std::vector<engine::Ref<engine::GameObject>> TodayByDay;
    engine::Ref<engine::GameObject> CollectReward;
    engine::Ref<engine::GameObject> Timer;
    engine::Ref<engine::Text> ScoreText;
    engine::Ref<engine::Text> ApplesText;
    engine::Ref<engine::Text> CarrotsText;
    engine::Ref<engine::Text> CoinsText;
    engine::Ref<engine::Text> RemainingTime;
    int DayNumber = kNoDay;
    float TotalTimeInHours = 24;
    int RemaingTime = 0;
    bool StartTimer = false;
    int temp = 0;

    DailyRewardPanel();

    void OnEnable() override;
    void Update() override;

    // The collect button.
    void CollectRewardNow();

    int TimeLeft();
    void TimeFormat(int seconds);
    void PapulateData();
    void CheckDay(int sec);
    void Unlock(int dayID);
    void RewardBtn();
    void TimerBtn();

private:
    void ShowMark(int day, bool shown);
    void ShowToday(bool collectable);
    void TintCollected(int day);
    void ShowRemaining(int seconds);
    void ReadLastCollect();

    platform::DateTime lastCollect_;  // "DailyBonus" as last read or written
    int shownSeconds_ = -1;
};
