#pragma once
// Sound output on SDL2_mixer: one-shots overlap on free channels, each source's own clip (the
// music) plays on a channel of its own, looping when asked. A clip with a file is loaded from
// it; every other clip is synthesized once from its name and length, so the game has sound
// without outside assets.

#include <SDL_mixer.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/audio/audio_backend.h"

namespace desktop {

class SdlAudioBackend : public engine::AudioBackend {
public:
    SdlAudioBackend();
    ~SdlAudioBackend() override;
    bool ready() const { return ready_; }

    void playOneShot(uint32_t source, const engine::AudioClipHandle& clip, float volume) override;
    void play(uint32_t source, const engine::AudioClipHandle& clip, float volume, bool loop) override;
    void stop(uint32_t source) override;
    void setVolume(uint32_t source, float volume) override;
    void setListener(float volume, bool paused) override;
    void release(uint32_t source) override;

private:
    struct Chunk {
        Mix_Chunk* chunk = nullptr;
        std::vector<int16_t> samples;  // synthesized clips own their samples
    };
    Mix_Chunk* chunkFor(const engine::AudioClipHandle& clip);
    int channelFor(uint32_t source);
    int mixVolume(float volume) const;

    bool ready_ = false;
    float listenerVolume_ = 1;
    bool paused_ = false;
    std::unordered_map<std::string, std::unique_ptr<Chunk>> chunks_;
    std::unordered_map<uint32_t, int> sourceChannels_;
    std::unordered_map<uint32_t, float> sourceVolumes_;
    int nextSourceChannel_ = 0;
};

// Samples of a generated sound: 44.1 kHz, interleaved stereo, 16 bit.
std::vector<int16_t> synthesizeClip(const std::string& name, float seconds);

}  // namespace desktop
