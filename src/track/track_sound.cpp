/*
 * Looks the player up on each call and keeps no reference to it between calls.
 */
#include "track/track_sound.h"

#include "platform/engine/log.h"
#include "run/sound_manager.h"

void PlayTrackSound(SoundTypeClass::SoundType sound) {
    if (SoundManager* player = SoundManager::soundManager.get())
        player->PlaySound(sound);
    else
        engine::log("No sound player for sound ", int(sound));
}
