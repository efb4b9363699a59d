/*
 * Plays the same sound for showing and closing a box; closing also deactivates the object this
 * component sits on.
 */
#include "progression/deactivating_message.h"

#include "platform/engine/game_object.h"
#include "progression/panel_tools.h"

void DeactivatingMessage::DeactiveBox() {
    PlayMenuSound(SoundTypeClass::SoundType::Dailogue);
    gameObject().setActive(false);
}

void DeactivatingMessage::PlayAudioShow() { PlayMenuSound(SoundTypeClass::SoundType::Dailogue); }
