/*
 * Turns play, stop and volume requests into calls on the audio output, and keeps a separate clock
 * for the source's own clip. Awake fetches the number the output knows the source by, and requests
 * are refused until then. The audio system feeds advance() each frame, which wraps or ends the
 * clock without asking the output.
 */
#include "platform/engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/audio/audio_system.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/runtime.h"

namespace engine {

// The number doubles as the awake flag: it is 0 before Awake and again after OnDestroy.
AudioSystem* AudioSource::system() {
    if (!live_.id) {
        log("AudioSource '", gameObject().name(), "': not awake yet, request ignored");
        return nullptr;
    }
    return &runtime().system<AudioSystem>();
}

void AudioSource::setVolume(float volume) {
    // std::clamp would let a NaN through, since comparisons with it are false.
    if (std::isnan(volume)) {
        log("AudioSource '", gameObject().name(), "': volume is not a number, kept at ", volume_);
        return;
    }
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    // A source whose own clip is not playing sends nothing; its next request carries the new
    // volume through heardVolume().
    if (live_.playing && live_.id) runtime().system<AudioSystem>().backend().setVolume(live_.id, heardVolume());
}

void AudioSource::setMute(bool mute) {
    mute_ = mute;
    if (live_.playing && live_.id) runtime().system<AudioSystem>().backend().setVolume(live_.id, heardVolume());
}

AudioSystem* AudioSource::readyToPlay(const AudioClipHandle& what, const char* request) {
    if (!isActiveAndEnabled()) {
        log("AudioSource '", gameObject().name(), "': cannot play ", request, " while disabled or inactive");
        return nullptr;
    }
    if (!what) {
        log("AudioSource '", gameObject().name(), "': no clip for ", request);
        return nullptr;
    }
    return system();
}

void AudioSource::play() {
    AudioSystem* audio = readyToPlay(clip, "its clip");
    if (!audio) return;
    live_.time = 0;
    live_.playing = true;
    audio->backend().play(live_.id, clip, heardVolume(), loop);
}

void AudioSource::stop() {
    // Only the own clip counts here: with just one-shots sounding, no stop reaches the output.
    if (!live_.playing) return;
    live_.playing = false;
    live_.time = 0;
    if (AudioSystem* audio = system()) audio->backend().stop(live_.id);
}

void AudioSource::playOneShot(const AudioClipHandle& oneShot, float volumeScale) {
    AudioSystem* audio = readyToPlay(oneShot, "a one-shot");
    if (!audio) return;
    if (std::isnan(volumeScale)) volumeScale = 1;
    audio->backend().playOneShot(live_.id, oneShot, heardVolume() * std::clamp(volumeScale, 0.0f, 1.0f));
}

void AudioSource::advance(float dt) {
    if (!live_.playing || !clip) return;
    live_.time += dt;
    const float length = clip->length();
    if (live_.time < length) return;
    // A loop keeps the overshoot: 2.1 s into a 2 s clip becomes 0.1 s. A clip of length 0 ends
    // even when looping, because fmod by 0 gives NaN.
    if (loop && length > 0)
        live_.time = std::fmod(live_.time, length);
    else {
        live_.playing = false;
        live_.time = 0;
    }
}

void AudioSource::Awake() {
    live_.id = runtime().system<AudioSystem>().addSource(*this);
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) play();
}

void AudioSource::OnDisable() {
    // A source that is switched off falls silent.
    stop();
}

void AudioSource::OnDestroy() {
    // Without a number the source was never added to the audio system, so there is nothing to
    // remove.
    if (!live_.id) return;
    runtime().system<AudioSystem>().removeSource(*this);
    live_.id = 0;
}

}  // namespace engine
