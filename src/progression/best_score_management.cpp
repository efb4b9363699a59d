/*
 * Runs the new-best-score view from the moment it is enabled until it is tapped. OnEnable starts
 * the unicorn and the endless fireworks routine, then ManageAnimation counts the score up and
 * starts the routine for the tap hint. TapHere ends the fireworks and hands control back to the
 * game-over panel. The routines wait in real time, so a stopped or slowed game clock does not hold
 * them up.
 */
#include "progression/best_score_management.h"

#include "platform/engine/log.h"
#include "platform/engine/particles/particle_system.h"
#include "progression/panel_tools.h"
#include "progression/stored_keys.h"
#include "run/game_constant_values.h"

namespace {

using Sound = SoundTypeClass::SoundType;

constexpr float kRunSpeed = 0.4f;

void SetRunSpeed(const engine::Ref<engine::Animation>& anim) {
    if (!anim) return;
    if (engine::AnimationState* run = anim->state("run")) run->speed = kRunSpeed;
}

}  // namespace

BestScoreManagement::BestScoreManagement() { method<&BestScoreManagement::TapHere>("TapHere"); }

void BestScoreManagement::OnEnable() {
    if (anim)
        anim->play("run");
    else
        engine::log("Best score view has no running unicorn");
    SetRunSpeed(anim);
    // The index is static, so without this a view would go on from where the last one stopped.
    NewIndex = 0;
    if (ShowObject(Particles, true, "fireworks")) temp = &Particles->transform();
    // The handle is kept because the loop has no end of its own: TapHere stops it.
    effects_ = startCoroutine(ShowEffects(0));
    ManageAnimation();
}

void BestScoreManagement::ManageAnimation() {
    SetRunSpeed(anim);
    const int best = StoredInt(StoredKeys::BestScore, GameConstantValues::BestScore);
    engine::log("Best Score is : ", best);
    CountUpLabel(BestScoreText, float(best));
    AllowTap = true;
    startCoroutine(TapNow());
}

engine::Routine<> BestScoreManagement::TapNow() {
    co_await engine::WaitForSecondsRealtime(1);
    ShowObject(tapToPlay, true, "tap hint");
    AllowTap = true;
}

engine::Routine<> BestScoreManagement::ShowEffects(float delay) {
    for (;;) {
        co_await engine::WaitForSecondsRealtime(delay);
        engine::Transform* fireworks = Particles ? &Particles->transform() : nullptr;
        const int count = fireworks ? int(fireworks->childCount()) : 0;
        engine::Transform* child = count > NewIndex ? fireworks->child(size_t(NewIndex)) : nullptr;
        // Each child of the fireworks object is a holder; the particle system is looked for on its
        // first child.
        engine::Transform* emitter = child ? child->child(0) : nullptr;
        if (auto* system = emitter ? emitter->gameObject().getComponent<engine::ParticleSystem>() : nullptr)
            system->play();
        NewIndex += 1;
        if (NewIndex >= count - 1) NewIndex = 0;
        PlayMenuSound(Sound::BestScore);
        co_await engine::WaitForSecondsRealtime(0.1f);
        // The first burst comes without delay; later ones follow after 0.1 + delayIn, 0.6 s with
        // the default.
        delay = delayIn;
    }
}

void BestScoreManagement::TapHere() {
    if (!AllowTap) return;
    PlayMenuSound(Sound::achievment);
    if (effects_) stopCoroutine(effects_);
    ShowObject(Particles, false, "fireworks");
    if (gameComplete)
        gameComplete->HideBestScorePanel();
    else
        engine::log("Best score view has no game-over panel to return to");
}
