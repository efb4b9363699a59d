#pragma once
// One row of the sound table: the clips one identifier may sound with.

#include <vector>

#include "platform/engine/audio/audio_clip.h"
#include "run/sound_type_class.h"

class AudioClips {
public:
    std::vector<engine::AudioClipHandle> audioClip;
    SoundTypeClass::SoundType soundType = SoundTypeClass::SoundType::Coins;
};
