/*
 * Forwards each request to the live helper found through a static reference, looked up afresh on
 * every call so that no stale pointer is kept. Without a helper the request is dropped, not
 * queued, and only its number reaches the log.
 */
#include "run/run_calls.h"

#include "platform/engine/log.h"
#include "progression/achievement_manager.h"
#include "run/sound_manager.h"

namespace runcalls {

void PlaySound(SoundTypeClass::SoundType sound) {
    if (SoundManager* s = SoundManager::soundManager.get())
        s->PlaySound(sound);
    else
        engine::log("No sound manager for sound ", int(sound));
}

void PlayMusic(SoundTypeClass::SoundType music) {
    if (SoundManager* s = SoundManager::soundManager.get())
        s->PlayBGGamePlay(music);
    else
        engine::log("No sound manager for music ", int(music));
}

void ReportProgress(int amount, Achievment::AchievmentType type) {
    if (AchievementManager* a = AchievementManager::instance.get())
        a->ReportProgress(amount, type);
    else
        engine::log("No achievement manager for progress of kind ", int(type));
}

}  // namespace runcalls
