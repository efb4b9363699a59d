/*
 * Turns on the claim button's animator Delay seconds after the box is enabled, and makes the
 * double-reward button unpressable when Claimed runs.
 */
#include "progression/achievement_box_claiminig.h"

#include "platform/engine/animation/animator.h"
#include "platform/engine/log.h"

AchievementBoxClaiminig::AchievementBoxClaiminig() { method<&AchievementBoxClaiminig::Claimed>("Claimed"); }

void AchievementBoxClaiminig::OnEnable() { startCoroutine(EnableClaimButton()); }

engine::Routine<> AchievementBoxClaiminig::EnableClaimButton() {
    // The wait comes before the lookup, so ClaimButton is read only afterwards; without a button
    // or animator there is just a log line.
    co_await engine::WaitForSeconds(Delay);
    auto* animator = ClaimButton ? ClaimButton->getComponent<engine::Animator>() : nullptr;
    if (animator)
        animator->setEnabled(true);
    else
        engine::log("Claim box has no claim button animator to start");
}

void AchievementBoxClaiminig::Claimed() {
    if (DoubleRewardButton)
        DoubleRewardButton->setInteractable(false);
    else
        engine::log("Claim box has no double-reward button");
}
