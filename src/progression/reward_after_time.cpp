/*
 * Runs a repeating cycle of countdown, claim and longer countdown. Update lowers the timer while
 * canCount is set; at zero it stops the count, sets doOnce and lets CanTake switch the buttons on.
 * Confirm then picks the next duration and amount and clears doOnce, which starts the cycle again.
 * VideoToDouble must run before GetReward for the video line to appear, since GetReward consumes
 * the watchRewarded flag.
 */
#include "progression/reward_after_time.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "platform/engine/animation/animator.h"
#include "platform/engine/log.h"
#include "platform/engine/runtime.h"
#include "platform/engine/transform.h"
#include "progression/panel_tools.h"

namespace {

constexpr float kSecondTimer = 100;
constexpr float kLaterTimers = 200;
constexpr float kFirstCoins = 50;

// Whole amounts without a fraction (100 as "100").
std::string AmountText(float value) {
    // Nine significant digits keep amounts whole up to 999999999; a larger one turns to exponent
    // form, so 1677721600 reads "1.6777216e+09".
    char text[32];
    const int n = std::snprintf(text, sizeof text, "%.9g", double(value));
    return std::string(text, size_t(n));
}

void SetUsable(const engine::Ref<engine::Button>& button, bool usable) {
    if (button) button->setInteractable(usable);
}

}  // namespace

void RewardAfterTime::Awake() {
    engine::Transform* first = transform().child(0);
    // The panel is the first child, whatever the scene assigned to mainPnl, so the order of the
    // children matters.
    mainPnl = first ? &first->gameObject() : nullptr;
    if (!mainPnl) engine::log("Timed reward has no panel under it");
    timer = mainTimer;
}

void RewardAfterTime::Update() {
    if (timer >= 0 && canCount) {
        timer -= runtime().time().deltaTime;
        ShowTime();
        SetUsable(TakeReward, false);
        SetUsable(RewardedVideo, false);
        if (rewardVideoCoins) rewardVideoCoins->gameObject().setActive(false);
    }
    // Runs in the same frame the timer crosses zero, so its text replaces what ShowTime just wrote
    // for a slightly negative time. doOnce keeps it from repeating until Confirm.
    if (timer <= 0 && !doOnce) {
        canCount = false;
        doOnce = true;
        SetLabel(MyTimerText, "0.00");
        timer = 0;
        SetLabel(ButtonTimerText, "Claim");
        CanTake();
    }
}

void RewardAfterTime::ShowTime() {
    const int shownMinutes = int(std::floor(timer / 60));
    const int shownSeconds = int(std::floor(std::fmod(timer, 60.f)));
    // Skips formatting until the shown second changes. The test on timeText_ forces the first
    // write even if the time matches the initial 0 and 0. 125 s reads "02:05".
    if (shownMinutes == minutes && shownSeconds == seconds && timeText_[0]) return;
    minutes = shownMinutes;
    seconds = shownSeconds;
    const int n = std::snprintf(timeText_, sizeof timeText_, "%02d:%02d", minutes, seconds);
    const std::string_view text(timeText_, size_t(n));
    SetLabel(MyTimerText, text);
    SetLabel(ButtonTimerText, text);
}

void RewardAfterTime::CanTake() {
    y += 1;
    SetUsable(RewardedVideo, true);
    SetUsable(TakeReward, true);
}

// y counts finished countdowns and x counts confirmations. The first Confirm after a countdown
// sets 100 s and 50 * 2 = 100 coins, the second 200 s and 200 coins, the third 200 s and 400
// coins.
void RewardAfterTime::Confirm() {
    canCount = true;
    x += 1;
    if (y == 1)
        timer = kSecondTimer;
    else if (y >= 2)
        timer = kLaterTimers;
    RewardedCoins = kFirstCoins * std::pow(2.f, float(x));
    SetLabel(Amount, AmountText(RewardedCoins));
    doOnce = false;
}

void RewardAfterTime::GetReward() {
    SetLabel(confirmText, "Get Coins: " + AmountText(RewardedCoins));
    if (!watchRewarded) return;
    watchRewarded = false;
    if (rewardVideoCoins) {
        rewardVideoCoins->gameObject().setActive(true);
        SetLabel(rewardVideoCoins, "VideoAd Reward: " + AmountText(videoReward));
    }
}

void RewardAfterTime::VideoToDouble() {
    watchRewarded = true;
    videoReward += std::trunc(2 * RewardedCoins);
}

void RewardAfterTime::ShowRewardPanel() { ShowObject(mainPnl, true, "timed reward panel"); }

// Only fires the closing trigger; the panel object is not deactivated here.
void RewardAfterTime::ClosePnl() {
    if (!canCount) SetLabel(ButtonTimerText, "Claim");
    if (!mainPnl) {
        engine::log("Timed reward has no panel to close");
        return;
    }
    if (auto* animator = mainPnl->getComponent<engine::Animator>())
        animator->setTrigger("TriClose");
    else
        engine::log("Timed reward panel has no animator to close it");
}
