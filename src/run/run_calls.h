#pragma once
// Calls the run core makes into the single live helpers (sound player, achievements), each
// with a log line instead of a crash when the helper is missing from the scene.

#include "progression/achievment.h"
#include "run/sound_type_class.h"

namespace runcalls {

void PlaySound(SoundTypeClass::SoundType sound);
void PlayMusic(SoundTypeClass::SoundType music);
void ReportProgress(int amount, Achievment::AchievmentType type);

}  // namespace runcalls
