#pragma once
// The game's one sound player. Effects are requested by identifier and play as overlapping
// one-shots on SoundEffects; music plays on BgMusic. Every row of the table with the requested
// identifier sounds one of its clips, chosen at random. Muting is the listener's volume, not done
// here.

#include <array>
#include <cstdint>
#include <vector>

#include "platform/engine/audio/audio_source.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "run/audio_clips.h"
#include "run/sound_type_class.h"

class SoundManager : public engine::Cloneable<SoundManager> {
public:
    engine::Ref<engine::AudioSource> SoundEffects;
    engine::Ref<engine::AudioSource> BgMusic;
    std::vector<AudioClips> audioClips;
    std::vector<engine::AudioClipHandle> starClips;

    // The live instance.
    static inline engine::Ref<SoundManager> soundManager;

    void PlaySound(SoundTypeClass::SoundType soundType);
    void PlayBGGamePlay(SoundTypeClass::SoundType soundType);
    void StopBGGamePlay();
    void StarSoundEffect(int index);

    // PlaySound on the live instance; a log line when there is none.
    static void Play(SoundTypeClass::SoundType soundType);

    // How often PlaySound has been asked for an identifier (whether or not it had a clip to play).
    int64_t Requests(SoundTypeClass::SoundType soundType) const;

    void Awake() override;

private:
    const engine::AudioClipHandle* pickClip(const AudioClips& row);
    static engine::AudioSource* source(const engine::Ref<engine::AudioSource>& which, const char* role, int request);

    std::array<int64_t, SoundTypeClass::SoundTypeCount> requests_{};
};
