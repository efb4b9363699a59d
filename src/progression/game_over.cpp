/*
 * Takes a finished run from its counters to the saved balances. OnEnable banks carrots and apples
 * and shows either the best score view or, through HideBestScorePanel, the results. ClaimNow
 * starts CompleteClaimTask, which counts the coins down on screen, banks them in BankRunCoins and
 * leads through ShowPanel to the progress bar. Coins are unbanked only while coinsBanked_ is
 * false, and OnDisable settles them if the panel goes away in that time. Two video events,
 * subscribed while the panel is enabled, double the coins or advance the bar.
 */
#include "progression/game_over.h"

#include <cmath>

#include "platform/engine/log.h"
#include "platform/engine/transform.h"
#include "platform/settings/settings.h"
#include "progression/achievement_manager.h"
#include "progression/panel_tools.h"
#include "progression/stored_keys.h"
#include "progression/unlock_unicorn_at_progress.h"
#include "run/game_constant_values.h"
#include "services/ads_caller_zor.h"
#include "services/assign_ad_ids_zor.h"
#include "services/reward_video_ad_caller_zor.h"

namespace {

using Sound = SoundTypeClass::SoundType;
using Type = Achievment::AchievmentType;

constexpr float kProgressStep = 0.2f;
// Saved progress goes 0.2, 0.4, 0.6, 0.8, and the fifth step lands near 1. The limit sits below 1
// so that float rounding in the repeated additions cannot keep a full bar from counting as full.
constexpr float kProgressFull = 0.9f;

// Gives null for an unset group as well as for one without a first child.
engine::GameObject* FirstChild(const engine::Ref<engine::GameObject>& group) {
    engine::Transform* child = group ? group->transform().child(0) : nullptr;
    return child ? &child->gameObject() : nullptr;
}

void SetIdle(const engine::Ref<engine::Animator>& animator) {
    if (animator) animator->setBool("Idle", true);
}

}  // namespace

GameOver::GameOver() {
    method<&GameOver::ClaimNow>("ClaimNow");
    method<&GameOver::LoseIt>("LoseIt");
}

void GameOver::OnEnable() {
    // Both handlers capture this, so OnDisable has to remove them with the tokens kept here.
    doubleToken_ = RewardVideoAdCaller_ZOR::OnDoubleCoins.add(this, [this] { DoubleCoinsWatchVideo(); });
    upgradeToken_ = RewardVideoAdCaller_ZOR::OnUpgrade20.add(this, [this] { SetProgress(); });
    Claimed = false;

    // The old balances must be read before the lines below overwrite them; PapulateData counts the
    // labels up from them. TotalCarrots holds a whole balance and replaces the saved one, while
    // AppleCount holds the run's apples and is added.
    carrotsBefore_ = StoredInt(StoredKeys::TotalCarrots);
    applesBefore_ = StoredInt(StoredKeys::TotalApples);
    StoreInt(StoredKeys::TotalCarrots, GameConstantValues::TotalCarrots);
    GameConstantValues::TotalCarrots = 0;
    AddToStoredInt(StoredKeys::TotalApples, GameConstantValues::AppleCount);
    GameConstantValues::AppleCount = 0;

    if (GameConstantValues::CurrentScore > float(GameConstantValues::BestScore))
        ShowBestScore();
    else
        HideBestScorePanel();

    ShowObject(ProgressPanel, false, "progress view");
    SetInteractable(FirstChild(ClaimData), true, "unicorn claim control");
    SetInteractable(FirstChild(UpgradeBarData), true, "progress video control");
}

void GameOver::OnDisable() {
    RewardVideoAdCaller_ZOR::OnDoubleCoins.remove(doubleToken_);
    RewardVideoAdCaller_ZOR::OnUpgrade20.remove(upgradeToken_);
    // Leaving in the middle of the count-up still banks the claim.
    if (!coinsBanked_) BankRunCoins(pendingCoins_);
}

// Leaves the results unfilled; HideBestScorePanel fills them when this view is dismissed.
void GameOver::ShowBestScore() {
    engine::log("In Best Score Func");
    GameConstantValues::BestScore = int(std::floor(GameConstantValues::CurrentScore));
    StoreInt(StoredKeys::BestScore, GameConstantValues::BestScore);
    PlayMenuSound(Sound::LevelComplete);
    ShowObject(BestScorePanel, true, "best score view");
    ShowObject(GameCompletePanel, false, "results view");
}

void GameOver::HideBestScorePanel() {
    ShowObject(GameCompletePanel, true, "results view");
    PapulateData();
    PlayMenuSound(Sound::Dailogue);
    ShowObject(BestScorePanel, false, "best score view");
    PlayMenuSound(Sound::LevelComplete);
}

// Besides filling labels this reports the score to the achievements, so a further call reports it
// again.
void GameOver::PapulateData() {
    if (DoubleIt) {
        DoubleIt->rebind();
        SetInteractable(&DoubleIt->gameObject(), true, "double-coins button");
    } else {
        engine::log("Game over has no double-coins button");
    }
    if (VideoIcon) VideoIcon->rebind();
    // The run's carrots and apples count into the balances they were banked in.
    CountLabelFrom(TotalCarrots, carrotsBefore_, StoredInt(StoredKeys::TotalCarrots));
    CountLabelFrom(TotalApples, applesBefore_, StoredInt(StoredKeys::TotalApples));
    SetLabel(TotalCoins, StoredInt(StoredKeys::TotalCoins));
    CountUpLabel(CurrentCoins, float(GameConstantValues::CurrentCoinsCount));
    // One run, one number: the results show the score as the best score and the goals count it.
    const int score = int(std::floor(GameConstantValues::CurrentScore));
    CountUpLabel(CurrentScore, float(score));
    AchievementManager::Report(score, Type::Score);
    CountUpLabel(DoubleCoins, float(2 * GameConstantValues::CurrentCoinsCount));
    ShowObject(ClaimBTN, true, "claim button");
    ShowObject(MainGameBTNs, false, "navigation buttons");
}

void GameOver::StopDoubleReward() {
    if (DoubleIt) SetInteractable(&DoubleIt->gameObject(), false, "double-coins button");
    SetIdle(DoubleIt);
    SetIdle(VideoIcon);
}

void GameOver::DoubleCoinsWatchVideo() {
    RewardDoubled = true;
    StopDoubleReward();
    // Reported before the doubling: a run of 150 coins reports 150, and the count then becomes
    // 300.
    AchievementManager::Report(GameConstantValues::CurrentCoinsCount, Type::Coins);
    GameConstantValues::CurrentCoinsCount *= 2;
    // If the video's event arrives while a claim is still counting, leaving the panel must bank
    // the doubled amount too.
    if (!coinsBanked_) pendingCoins_ = GameConstantValues::CurrentCoinsCount;
    CountUpLabel(CurrentCoins, float(GameConstantValues::CurrentCoinsCount));
    AchievementManager::Report(1, Type::DoubleUp);
    PlayMenuSound(Sound::achievment);
}

void GameOver::ClaimNow() {
    // A second tap would start another count and bank the same coins twice.
    if (Claimed) return;
    Claimed = true;
    StopDoubleReward();
    PlayMenuSound(Sound::achievment);
    // A player who watched the doubling video is not shown the game-end interstitial.
    if (!RewardDoubled) {
        AssignAdIds_ZOR* ads = AssignAdIds_ZOR::instance;
        if (ads && ads->adCaller)
            ads->adCaller->CallingAdsThroughAssignIds(Adspref::GameEnd, false);
        else
            engine::log("No ad caller for the game-end interstitial");
    }
    // From here until BankRunCoins the claim is pending, so both fields are set before the
    // coroutine starts.
    coinsBanked_ = false;
    pendingCoins_ = GameConstantValues::CurrentCoinsCount;
    startCoroutine(CompleteClaimTask());
}

// Above 200 the step is a hundredth of the count, so 350 gives 3.5, which the caller floors to 3.
// Up to 200 it is the largest of 5, 4, 3 and 2 that divides the count, or else 1: 120 gives 5 and
// 7 gives 1. The floored step is thus at least 1 and the count-up ends.
float GameOver::CountUpStep(int left) {
    if (left > 200) return float(left) / 100.f;
    for (int step : {5, 4, 3, 2})
        if (left % step == 0) return float(step);
    return 1;
}

engine::Routine<> GameOver::CompleteClaimTask() {
    co_await engine::WaitForSecondsRealtime(0.001f);
    int total = StoredInt(StoredKeys::TotalCoins);
    int left = GameConstantValues::CurrentCoinsCount;
    if (coinsEmitter) coinsEmitter->StartEmeitting();
    const int step = int(std::floor(CountUpStep(left)));
    // Stops with a remainder of at most one step: 350 coins in steps of 3 end with 2 left after
    // 116 rounds. These rounds change labels only, and BankRunCoins then writes the exact figures.
    while (left - step > 0) {
        total += step;
        left -= step;
        SetLabel(TotalCoins, total);
        SetLabel(CurrentCoins, left);
        co_await engine::WaitForSecondsRealtime(0.0001f);
    }
    // Reads the run's count again instead of using left, so a doubling that came during the loop
    // is paid.
    BankRunCoins(GameConstantValues::CurrentCoinsCount);
    ShowObject(ClaimBTN, false, "claim button");
    ShowObject(GameCompletePanel, false, "results view");
    startCoroutine(ShowPanel());
}

// The labels above only show the count; the balance grows by exactly the run's coins.
void GameOver::BankRunCoins(int coins) {
    // Marks the claim as settled, which keeps OnDisable from adding the coins again.
    coinsBanked_ = true;
    if (coinsEmitter) coinsEmitter->StopEmeitting();
    const int balance = AddToStoredInt(StoredKeys::TotalCoins, coins);
    SetLabel(TotalCoins, balance);
    SetLabel(CurrentCoins, 0);
}

engine::Routine<> GameOver::ShowPanel() {
    co_await engine::WaitForSecondsRealtime(0.2f);
    ShowProgressPanel();
}

void GameOver::ShowProgressPanel() {
    SetProgress();
    ShowObject(ProgressPanel, true, "progress view");
}

// Each call moves the bar one step, so showing the panel through ShowProgressPanel is itself a
// step. A full bar saves 0 at once, before the player claims or declines, and swaps the video
// group for the claim group.
void GameOver::SetProgress() {
    platform::Settings& store = platform::Settings::current();
    const float x = store.getFloat(StoredKeys::Progress) + kProgressStep;
    if (FillingBar) FillingBar->setFillAmount(x);
    if (x > kProgressFull) {
        store.setFloat(StoredKeys::Progress, 0);
        // Without an assigned unicornOffer the claim is shown regardless of what is left to offer.
        ShowObject(ClaimData, !unicornOffer || UnlockUnicornAtProgress::HasOffer(), "unicorn claim group");
        ShowObject(UpgradeBarData, false, "progress video group");
    } else {
        ShowObject(ClaimData, false, "unicorn claim group");
        ShowObject(UpgradeBarData, true, "progress video group");
        store.setFloat(StoredKeys::Progress, x);
    }
}

void GameOver::LoseIt() {
    platform::Settings::current().setFloat(StoredKeys::Progress, 0);
    // The offer not taken leaves the screen at once, and the bar starts again from empty.
    ShowObject(ClaimData, false, "unicorn claim group");
    if (auto* bar = ProgressPanel ? ProgressPanel->getComponent<UnlockUnicornAtProgress>() : nullptr) bar->FillValue = 0;
    if (FillingBar) FillingBar->setFillAmount(0);
}
