#pragma once
// A pickup burst: every direct child of its object holds one particle system.

#include "platform/engine/audio/audio_clip.h"
#include "platform/engine/component.h"

class ParticlePlaying : public engine::Cloneable<ParticlePlaying> {
public:
    engine::AudioClipHandle audioPlay;

    // Whether the particle system of the first child is still playing.
    bool IsPlay() const;
    void Play(bool isCoins);
};
