#pragma once
// A sound emitter on an object: its own clip (play, stop, loop) and overlapping one-shots of any
// clip. Requests only play while the source is enabled and its object active; otherwise they are
// refused with a log line. isPlaying() follows the own clip on the runtime's unscaled clock.

#include "platform/engine/audio/audio_clip.h"
#include "platform/engine/component.h"

namespace engine {

class AudioSystem;

class AudioSource : public Cloneable<AudioSource> {
public:
    AudioClipHandle clip;
    bool loop = false;
    bool playOnAwake = true;  // plays `clip` each time the source becomes enabled and active

    float volume() const { return volume_; }
    void setVolume(float volume);  // clamped to 0..1
    bool mute() const { return mute_; }
    void setMute(bool mute);

    void play();
    void stop();
    void playOneShot(const AudioClipHandle& oneShot, float volumeScale = 1);
    bool isPlaying() const { return live_.playing; }
    // Seconds into the own clip.
    float time() const { return live_.time; }

    // The number the audio output knows this source by (0 before Awake).
    uint32_t id() const { return live_.id; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Advances the own clip (called by the audio system each frame).
    void advance(float dt);

private:
    AudioSystem* system();
    // The audio system when `what` may play now; otherwise a log line naming the request.
    AudioSystem* readyToPlay(const AudioClipHandle& what, const char* request);
    float heardVolume() const { return mute_ ? 0 : volume_; }

    // What the source is doing now; a copy made from a template starts silent with no number.
    struct Live {
        uint32_t id = 0;
        bool playing = false;
        float time = 0;
        Live() = default;
        Live(const Live&) {}
        Live& operator=(const Live&) { return *this; }
    };

    float volume_ = 1;
    bool mute_ = false;
    Live live_;
};

}  // namespace engine
