/*
 * Runs the continue offer from the moment the panel is enabled until the run resumes or the
 * game-over panel is shown. Enabling it compares the carrot balance with the price, offers one of
 * two buttons and starts a countdown in fixed steps. A press with enough carrots or a sufficient
 * video reward leads to RebornPlayer; an expired countdown or a failed ad leads to game over.
 * These paths share tunTime, totalTime and mesShow, and the ad events are subscribed only between
 * OnEnable and OnDisable.
 */
#include "run/save_me.h"

#include <string>

#include "platform/engine/animation/animator.h"
#include "platform/engine/log.h"
#include "platform/settings/settings.h"
#include "progression/panel_tools.h"
#include "run/game_constant_values.h"
#include "run/run_calls.h"
#include "services/reward_video_ad_caller_zor.h"

using GCV = GameConstantValues;

namespace {
void setText(const engine::Ref<engine::Text>& label, int value) {
    if (label)
        label->text = std::to_string(value);
    else
        engine::log("Continue panel is missing a text");
}

void showGameOver(const engine::Ref<GameManger>& manager) {
    if (manager)
        manager->ShowGameOver();
    else
        engine::log("Continue panel has no run manager");
}

void show(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object)
        object->setActive(active);
    else
        engine::log("Continue panel is missing a button");
}
}  // namespace

SaveMe::SaveMe() {
    method<&SaveMe::ButtonSaveMeClick>("ButtonSaveMeClick");
    method<&SaveMe::WaitForVideo>("WaitForVideo");
    method<&SaveMe::OnRewardedFailed>("OnRewardedFailed");
}

void SaveMe::OnEnable() {
    // Refreshes the shared balance from the settings first, because the button choice below and
    // the later check in ButtonSaveMeClick both read this copy.
    GCV::TotalCarrots = platform::Settings::current().getInt("TotalCarrots");
    const int price = GCV::CarrotRequired();
    const bool canPay = GCV::TotalCarrots >= price;
    // Exactly one button is offered. At a price of 5, a balance of 5 shows the carrot button and 4
    // shows the video button.
    show(SaveMeCarrots, canPay);
    show(SaveMeVideo, !canPay);
    setText(totalTextKey, GCV::TotalCarrots);
    setText(textKey, price);
    if (priceCaption) priceCaption->text = CountedName(price, "carrot");
    setText(totalTextKeyForReward, price);
    if (iconCooldown)
        iconCooldown->setFillAmount(1);
    else
        engine::log("Continue panel has no countdown image");
    // The limit is converted from seconds to steps because FixedUpdate adds one per call.
    totalTime = GCV::SecondsToTimePerFrame(timeCooldown);
    tunTime = 0;
    mesShow = true;

    // The handlers capture a raw this, so OnDisable must remove them under the same key.
    RewardVideoAdCaller_ZOR::OnSaveMe.add(this, [this] { SaveMeRewarded(); });
    RewardVideoAdCaller_ZOR::OnSaveMeAdFailed.add(this, [this] { AdFailed(); });
}

void SaveMe::OnDisable() {
    appAway = false;
    RewardVideoAdCaller_ZOR::OnSaveMe.removeAll(this);
    RewardVideoAdCaller_ZOR::OnSaveMeAdFailed.removeAll(this);
}

void SaveMe::FixedUpdate() {
    if (!mesShow || appAway) return;
    // The last counted step empties the image and returns; the step after it ends the offer. With
    // a totalTime of 150, step 150 draws 0 and step 151 shows game over.
    if (tunTime < totalTime) {
        ++tunTime;
        // The casts matter: 75 of 150 steps gives 0.5, while integer division would keep the image
        // full until the last step.
        if (iconCooldown) iconCooldown->setFillAmount(1.0f - float(tunTime) / float(totalTime));
        return;
    }
    mesShow = false;
    engine::log("Show game fail here ");
    showGameOver(GameManager);
    gameObject().setActive(false);
}

void SaveMe::OnApplicationPause(bool paused) { appAway = paused; }

void SaveMe::ButtonSaveMeClick() {
    if (tunTime >= totalTime) return;
    bool failing = false;
    // Only compares the balance with the price; no carrots are deducted in this method.
    if (GCV::TotalCarrots < GCV::CarrotRequired()) {
        engine::log("Show game fail here ");
        failing = true;
    } else if (GameManager) {
        GameManager->RebornPlayer();
    } else {
        engine::log("Continue panel has no run manager");
    }
    if (auto* animator = gameObject().getComponent<engine::Animator>())
        animator->setTrigger("TriClose");
    else
        engine::log("Continue panel has no closing animation");
    tunTime = 0;
    if (failing) {
        engine::log("trying here handleGameOver");
        showGameOver(GameManager);
        gameObject().setActive(false);
    }
    runcalls::PlaySound(SoundTypeClass::SoundType::Click);
}

// Stops the countdown so that it cannot expire during the video. Nothing in this class restarts it
// except OnEnable, so the outcome has to come from the ad handlers.
void SaveMe::WaitForVideo() { mesShow = false; }

void SaveMe::SaveMeRewarded() {
    platform::Settings& settings = platform::Settings::current();
    settings.setInt("TotalCarrots", settings.getInt("TotalCarrots") + 5);
    const int balance = settings.getInt("TotalCarrots");
    GCV::TotalCarrots = balance;
    setText(totalTextKey, balance);
    const int price = GCV::CarrotRequired();
    engine::log("Required ", price, "Have Keys  ", balance);
    // The reward may still fall short: 2 carrots become 7, which covers a price of 5 but not 10.
    // In the second case the run ends and the 5 granted carrots stay in the balance.
    if (balance < price) {
        engine::log("Not Enough Keys");
        AdFailed();
        return;
    }
    engine::log("Have Keys");
    gameObject().setActive(false);
    if (GameManager)
        GameManager->RebornPlayer();
    else
        engine::log("Continue panel has no run manager");
}

void SaveMe::AdFailed() {
    engine::log("Messsage save me Trying to game fail");
    gameObject().setActive(false);
    showGameOver(GameManager);
}

void SaveMe::OnRewardedFailed() {
    engine::log("OnRewardedFailed is called in save me ");
    AdFailed();
}
