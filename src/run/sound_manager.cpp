/*
 * Turns sound identifiers into clips played on two audio sources, using one table of rows for
 * both. Awake publishes the instance in a static reference, which Play goes through, so a Play
 * call made before that only logs. Effects and music read the table differently: an effect sounds
 * every matching row, while music stops at the first match. A missing source, a row without clips
 * or a bad star index leaves a log line and no sound.
 */
#include "run/sound_manager.h"

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/runtime.h"

// With several instances, the one that wakes last takes over the shared reference.
void SoundManager::Awake() { soundManager = this; }

// The result points into the row's own list, so use it before that list can change; null means the
// row has no clips.
const engine::AudioClipHandle* SoundManager::pickClip(const AudioClips& row) {
    if (row.audioClip.empty()) {
        engine::log("SoundManager: sound ", int(row.soundType), " has a row without clips");
        return nullptr;
    }
    const int index = runtime().random().range(0, int(row.audioClip.size()));
    return &row.audioClip[size_t(index)];
}

void SoundManager::Play(SoundTypeClass::SoundType soundType) {
    if (SoundManager* live = soundManager.get())
        live->PlaySound(soundType);
    else
        engine::log("SoundManager: no sound player for sound ", int(soundType));
}

engine::AudioSource* SoundManager::source(const engine::Ref<engine::AudioSource>& which, const char* role,
                                          int request) {
    engine::AudioSource* found = which.get();
    if (!found) engine::log("SoundManager: no ", role, " source for sound ", request);
    return found;
}

int64_t SoundManager::Requests(SoundTypeClass::SoundType soundType) const {
    const int i = int(soundType);
    return i >= 0 && i < SoundTypeClass::SoundTypeCount ? requests_[size_t(i)] : 0;
}

void SoundManager::PlaySound(SoundTypeClass::SoundType soundType) {
    // Counted before the source is looked up, so a request that stays silent still counts. The
    // range check keeps an odd cast value from writing outside the array.
    if (const int i = int(soundType); i >= 0 && i < SoundTypeClass::SoundTypeCount) ++requests_[size_t(i)];
    engine::AudioSource* effects = source(SoundEffects, "effects", int(soundType));
    if (!effects) return;
    // An identifier with no row passes through without sound or log line.
    for (const AudioClips& row : audioClips) {
        if (row.soundType != soundType) continue;
        if (const engine::AudioClipHandle* clip = pickClip(row)) effects->playOneShot(*clip);
    }
}

void SoundManager::PlayBGGamePlay(SoundTypeClass::SoundType soundType) {
    engine::AudioSource* music = source(BgMusic, "music", int(soundType));
    if (!music) return;
    for (const AudioClips& row : audioClips) {
        if (row.soundType != soundType) continue;
        if (const engine::AudioClipHandle* clip = pickClip(row)) {
            music->clip = *clip;
            music->play();
        }
        // Leaves even when the first matching row had no clip; the music source then keeps
        // whatever it was doing.
        return;
    }
}

void SoundManager::StopBGGamePlay() {
    if (engine::AudioSource* music = BgMusic.get())
        music->stop();
    else
        engine::log("SoundManager: no music source to stop");
}

void SoundManager::StarSoundEffect(int index) {
    engine::AudioSource* effects = source(SoundEffects, "effects", index);
    if (!effects) return;
    // With 3 star clips, indexes 0 to 2 play and 3 or -1 only logs. Star sounds bypass the request
    // counters.
    if (index < 0 || size_t(index) >= starClips.size()) {
        engine::log("SoundManager: no star sound ", index, " (", starClips.size(), " known)");
        return;
    }
    effects->playOneShot(starClips[size_t(index)]);
}
