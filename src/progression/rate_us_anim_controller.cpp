/*
 * Enabling the panel starts one routine that hides the stars and sparkles and then brings them
 * back in child order. Star i and sparkle i are paired only by their position under the two
 * parents, so both lists must keep the same order.
 */
#include "progression/rate_us_anim_controller.h"

#include "platform/device/device.h"
#include "platform/engine/log.h"
#include "platform/engine/transform.h"
#include "run/sound_manager.h"

namespace {

void ShowChild(const engine::Ref<engine::GameObject>& parent, size_t index, bool shown) {
    engine::Transform* child = parent ? parent->transform().child(index) : nullptr;
    if (child) child->gameObject().setActive(shown);
}

void ShowChildren(const engine::Ref<engine::GameObject>& parent, bool shown) {
    if (!parent) return;
    for (engine::Transform* child : parent->transform().children()) child->gameObject().setActive(shown);
}

}  // namespace

void RateUsAnimController::OnEnable() {
    if (!RealStars) {
        engine::log("Rate panel has no stars");
        return;
    }
    startCoroutine(ShowStars());
}

// ShowStars clears the sparkles only after its first wait, so any left on here would show briefly
// at the next opening.
void RateUsAnimController::OnDisable() { ShowChildren(StarParticles, false); }

engine::Routine<> RateUsAnimController::ShowStars() {
    co_await engine::WaitForSecondsRealtime(0);
    ShowChildren(RealStars, false);
    ShowChildren(StarParticles, false);
    // RealStars and its child count are read again on each pass because the scene can change
    // during the waits. One star takes 0.3 + 0.05 s, so five take 1.75 s.
    for (size_t i = 0; RealStars && i < RealStars->transform().childCount(); ++i) {
        ShowChild(RealStars, i, true);
        if (SoundManager::soundManager) SoundManager::soundManager->StarSoundEffect(int(i));
        co_await engine::WaitForSecondsRealtime(0.3f);
        platform::Device::current().vibrate(kVibrationMs);
        ShowChild(StarParticles, i, true);
        co_await engine::WaitForSecondsRealtime(0.05f);
    }
}
