#pragma once
// Where the audio sources' requests go: the headless recorder, or the desktop's sound output.
// Sources are told apart by a number that stays the same for the source's life. Volumes are the
// source's own (0 while muted); the listener's volume and pause apply to everything on top.

#include <cstdint>

#include "platform/engine/audio/audio_clip.h"

namespace engine {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // An overlapping one-shot on the source; it does not stop what the source plays.
    virtual void playOneShot(uint32_t source, const AudioClipHandle& clip, float volume) = 0;
    // The source's own clip from the beginning, replacing what it played.
    virtual void play(uint32_t source, const AudioClipHandle& clip, float volume, bool loop) = 0;
    virtual void stop(uint32_t source) = 0;
    // Volume changes of a playing source (mute included).
    virtual void setVolume(uint32_t source, float volume) = 0;
    virtual void setListener(float volume, bool paused) = 0;
    // The source is gone: end whatever it still plays.
    virtual void release(uint32_t source) = 0;
    // Once a frame: an output that prepares sounds in the background starts the ones now ready.
    virtual void update() {}
};

}  // namespace engine
