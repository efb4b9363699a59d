/*
 * Passes the static listener calls on to the audio system of the current runtime, which holds the
 * actual volume and pause. With no runtime each call logs a line, reads answer full volume and not
 * paused, and writes are dropped.
 */
#include "platform/engine/audio/audio_listener.h"

#include "platform/engine/audio/audio_system.h"
#include "platform/engine/log.h"

namespace engine {

namespace {

AudioSystem* currentAudio() {
    Runtime* runtime = Runtime::current();
    if (!runtime) {
        log("AudioListener: no runtime running");
        return nullptr;
    }
    return &runtime->system<AudioSystem>();
}

}  // namespace

float AudioListener::volume() {
    AudioSystem* audio = currentAudio();
    return audio ? audio->listenerVolume() : 1.0f;
}

void AudioListener::setVolume(float volume) {
    if (AudioSystem* audio = currentAudio()) audio->setListenerVolume(volume);
}

bool AudioListener::pause() {
    AudioSystem* audio = currentAudio();
    return audio && audio->listenerPaused();
}

void AudioListener::setPause(bool paused) {
    if (AudioSystem* audio = currentAudio()) audio->setListenerPaused(paused);
}

}  // namespace engine
