#pragma once
// The runtime's audio: the listener's volume and pause, the live sources, and the output their
// requests go to (a recorder until the program installs a real one).

#include <memory>
#include <vector>

#include "platform/engine/audio/audio_backend.h"
#include "platform/engine/audio/recording_audio_backend.h"
#include "platform/engine/runtime.h"

namespace engine {

class AudioSource;

class AudioSystem : public RuntimeSystem {
public:
    explicit AudioSystem(Runtime& runtime);
    ~AudioSystem() override;

    AudioBackend& backend() { return *backend_; }
    // Replaces the output; the listener state is passed on to the new one.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    // The recorder when it is the output, else nullptr.
    RecordingAudioBackend* recorder() { return recorder_; }

    float listenerVolume() const { return listenerVolume_; }
    void setListenerVolume(float volume);  // clamped to 0..1; not-a-number is refused
    bool listenerPaused() const { return listenerPaused_; }
    void setListenerPaused(bool paused);

    uint32_t addSource(AudioSource& source);
    void removeSource(AudioSource& source);

    // Stamps recorded requests with the frame and advances the playing sources.
    void update(float dt) override;

private:
    Runtime& runtime_;
    std::unique_ptr<AudioBackend> backend_;
    RecordingAudioBackend* recorder_ = nullptr;
    std::vector<AudioSource*> sources_;
    uint32_t nextId_ = 1;
    float listenerVolume_ = 1;
    bool listenerPaused_ = false;
};

}  // namespace engine
