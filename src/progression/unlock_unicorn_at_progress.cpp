/*
 * Offers the lowest-numbered unicorn not yet owned, animates the progress bar and grants the offer
 * when the claim video reports back. The stored FirstUnlocked number carries the offer between the
 * steps: resetNextUnicorn writes it, and the preview and the claim read it, with 0 meaning no
 * offer. The claim subscription lasts only while the view is enabled.
 */
#include "progression/unlock_unicorn_at_progress.h"

#include <algorithm>

#include "progression/active_picked_unicorn.h"

#include "platform/engine/log.h"
#include "platform/engine/runtime.h"
#include "progression/panel_tools.h"
#include "progression/stored_keys.h"
#include "services/reward_video_ad_caller_zor.h"

namespace {

void Dress(const engine::MaterialHandle& material, const std::vector<engine::TextureHandle>& textures, int index,
           std::string_view what) {
    if (!material) {
        engine::log("No ", what, " material to dress");
        return;
    }
    // Textures are indexed by unicorn number, so offering unicorn 11 needs at least 12 entries; a
    // shorter list leaves the material as it was.
    if (index < 0 || index >= int(textures.size())) {
        engine::log("No texture for unicorn ", index);
        return;
    }
    material->setMainTexture(textures[size_t(index)]);
}

}  // namespace

void UnlockUnicornAtProgress::OnEnable() {
    claimToken_ = RewardVideoAdCaller_ZOR::OnClaimUnicorn.add(this, [this] { ClaimAfterVideo(); });
    resetNextUnicorn();
    if (!fillBar) {
        engine::log("Unicorn progress view has no bar");
        return;
    }
    // The bar's current fill is the target, so it must be saved before the bar is emptied for the
    // animation.
    FillValue = fillBar->fillAmount();
    fillBar->setFillAmount(0);
    startCoroutine(ShowProgress());
}

void UnlockUnicornAtProgress::OnDisable() { RewardVideoAdCaller_ZOR::OnClaimUnicorn.remove(claimToken_); }

namespace {
int NextNotOwned() {
    // Gaps are filled first: with 1, 2 and 4 owned, the result is 3.
    for (int n = 1; n <= UnlockUnicornAtProgress::kLastOffered; ++n)
        if (StoredInt(FamilyKey(StoredKeys::Unicorn, n)) == 0) return n;
    return 0;
}
}  // namespace

// Asks the same question as resetNextUnicorn but leaves the stored offer untouched.
bool UnlockUnicornAtProgress::HasOffer() { return NextNotOwned() != 0; }

void UnlockUnicornAtProgress::resetNextUnicorn() {
    const int next = NextNotOwned();
    StoreInt(StoredKeys::FirstUnlocked, next);
    if (next != 0)
        engine::log("Next unicorn on offer: ", next);
    else
        engine::log("Every unicorn is owned: the bar offers none");
    // Reads the offer back from the store, so it has to follow the write above.
    UpdatUnicorn();
}

void UnlockUnicornAtProgress::UpdatUnicorn() {
    const int offered = StoredInt(StoredKeys::FirstUnlocked);
    engine::log("Value is ", offered);
    if (preview) preview->setActive(offered != 0);
    if (offered != 0) Dress(UnicornMat, textures, offered, "preview");
}

engine::Routine<> UnlockUnicornAtProgress::ShowProgress() {
    co_await engine::WaitForSecondsRealtime(1);
    while (fillBar && fillBar->fillAmount() < FillValue) {
        co_await engine::WaitForSecondsRealtime(0.02f);
        // The bar may have gone during the wait, so it is checked again before use.
        if (!fillBar) break;
        // It stops on its value: the percentage beside it reads what the bar holds.
        fillBar->setFillAmount(std::min(fillBar->fillAmount() + runtime().time().deltaTime, FillValue));
    }
}

void UnlockUnicornAtProgress::ClaimAfterVideo() {
    const int offered = StoredInt(StoredKeys::FirstUnlocked);
    if (offered == 0) {
        engine::log("No unicorn on offer to claim");
        return;
    }
    StoreInt(FamilyKey(StoredKeys::Unicorn, offered), 1);
    StoreInt(StoredKeys::LastSelected, offered);
    Dress(PlayerMat, textures, offered, "runner");
    Dress(PlayerMat1, textures, offered, "runner");
    ActivePickedUnicorn::RiddenChanged(runtime());
    if (gameManager)
        gameManager->Home();
    else
        engine::log("Unicorn claim has no run manager to go home with");
    ShowObject(progressPanel, false, "progress view");
    // Runs after ownership is stored, so the search passes over the unicorn just granted and moves
    // the offer to the next one.
    resetNextUnicorn();
}
