#pragma once
// Asks the game's sound player for an effect; a scene without one gets a log line instead.

#include "run/sound_type_class.h"

void PlayTrackSound(SoundTypeClass::SoundType sound);
