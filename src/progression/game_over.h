#pragma once
// The game-over panel: banks the run's carrots and apples, celebrates a new best score, shows the
// results, doubles the run's coins after a video, counts the coins into the balance on a claim
// and then shows the unicorn progress bar.

#include "platform/engine/animation/animator.h"
#include "platform/engine/component.h"
#include "progression/unlock_unicorn_at_progress.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "track/coins_particel_effect.h"

class GameOver : public engine::Cloneable<GameOver> {
public:
    GameOver();

    engine::Ref<engine::Text> TotalCarrots;
    engine::Ref<engine::Text> TotalCoins;
    engine::Ref<engine::Text> TotalApples;  // the apple balance, shown with the banked run's apples
    engine::Ref<engine::Text> CurrentCoins;
    engine::Ref<engine::Text> CurrentScore;
    engine::Ref<engine::Text> DoubleCoins;
    engine::Ref<engine::GameObject> ClaimBTN;
    engine::Ref<engine::GameObject> MainGameBTNs;
    engine::Ref<engine::Animator> DoubleIt;
    engine::Ref<engine::Animator> VideoIcon;
    engine::Ref<engine::GameObject> BestScorePanel;
    engine::Ref<engine::GameObject> GameCompletePanel;
    engine::Ref<engine::Image> FillingBar;
    engine::Ref<engine::GameObject> ProgressPanel;
    engine::Ref<engine::GameObject> ClaimData;
    engine::Ref<engine::GameObject> UpgradeBarData;
    // The progress view's unicorn offer: a full bar offers a claim only while a unicorn is left.
    engine::Ref<UnlockUnicornAtProgress> unicornOffer;
    engine::Ref<CoinsParticelEffect> coinsEmitter;
    bool Claimed = false;
    bool RewardDoubled = false;

    void OnEnable() override;
    void OnDisable() override;

    void ShowBestScore();
    void HideBestScorePanel();
    void PapulateData();
    void StopDoubleReward();
    void ShowProgressPanel();
    // The claim button.
    void ClaimNow();
    // The double-coins video was watched.
    void DoubleCoinsWatchVideo();
    // One more fifth on the unicorn progress bar (after the claim, or after the bar video).
    void SetProgress();
    // Gives up the offered unicorn.
    void LoseIt();

    engine::Routine<> CompleteClaimTask();
    engine::Routine<> ShowPanel();

    // The step the coin count-up moves by for `left` coins still to count.
    static float CountUpStep(int left);

private:
    void BankRunCoins(int coins);

    bool coinsBanked_ = true;  // the claim's coins are in the balance (nothing pending)
    int pendingCoins_ = 0;     // what a claim still pending banks if the panel goes away
    int carrotsBefore_ = 0;    // the balances before this game over banked the run's carrots and apples
    int applesBefore_ = 0;
    uint64_t doubleToken_ = 0;
    uint64_t upgradeToken_ = 0;
};
