/*
 * Cycles a button image through three sprites on real time, and shows or hides a panel with a
 * sound for each. StartAnim runs on every enable; PauseAnim only sets a flag that the loop reads
 * between rounds.
 */
#include "track/flying_gem.h"

#include "platform/engine/log.h"
#include "run/sound_manager.h"

void FlyingGem::OnEnable() { StartAnim(); }

void FlyingGem::ShowFrame(size_t frame) {
    if (GemButton)
        GemButton->sprite = gems[frame];
    else
        engine::log("Gem button ", gameObject().name(), " has no image");
}

void FlyingGem::StartAnim() {
    isPaused = false;
    ShowFrame(0);
    // Stopping the old loop first keeps two from changing the image at once.
    stopCoroutine(cycling);
    cycling = startCoroutine(Cycle());
}

engine::Routine<> FlyingGem::Cycle() {
    while (!isPaused) {
        co_await engine::WaitForSecondsRealtime(0.1f);
        ShowFrame(0);
        co_await engine::WaitForSecondsRealtime(0.1f);
        ShowFrame(1);
        co_await engine::WaitForSecondsRealtime(0.1f);
        ShowFrame(2);
    }
    // A round under way at the pause still shows its remaining sprites, so the middle one is put
    // back here.
    ShowFrame(1);
}

void FlyingGem::PauseAnim() {
    isPaused = true;
    ShowFrame(1);
}

void FlyingGem::GemButtonClick() {
    SoundManager::Play(SoundTypeClass::SoundType::Click);
    if (DontHaveCoins) DontHaveCoins->setActive(true);
}

void FlyingGem::HideCoins() {
    SoundManager::Play(SoundTypeClass::SoundType::Dailogue);
    if (DontHaveCoins) DontHaveCoins->setActive(false);
}
