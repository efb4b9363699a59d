#pragma once
// Sound output on SDL2_mixer: one-shots overlap on free channels, each source's own clip (the
// music) plays on a channel of its own, looping when asked. A clip with a file is loaded from
// it; a clip with a recipe is synthesized once (and once per pitch step of a run of replays).
// The channels are mixed in floats and limited, so overlapping sounds never clip.

#include <SDL_mixer.h>

#include <future>
#include <map>
#include <utility>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/audio/audio_backend.h"
#include "platform/engine/audio/output_limiter.h"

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
    void update() override;
    // The source's own clip is being heard (a music loop still being made is not).
    bool sounding(uint32_t source) const;

private:
    struct Chunk {
        engine::AudioClipHandle clip;
        Mix_Chunk* chunk = nullptr;
        std::vector<float> samples;  // synthesized clips own their samples
        std::future<std::vector<float>> rendering;  // a music loop being made
        void install(std::vector<float> pcm);
        Mix_Chunk* ready();  // the chunk, once made
    };
    struct PendingPlay {
        engine::AudioClipHandle clip;
        float volume = 1;
        bool loop = false;
    };
    Mix_Chunk* chunkFor(const engine::AudioClipHandle& clip, int runStep);
    // Which pitch step a one-shot takes: the next one when the same clip sounded moments ago.
    int nextRunStep(const engine::AudioClipHandle& clip);
    bool stillRendering(const engine::AudioClipHandle& clip) const;
    int channelFor(uint32_t source);
    int mixVolume(float volume) const;
    // SDL_mixer's post-mix hook, on the audio thread.
    static void limitMix(void* self, Uint8* stream, int bytes);

    engine::OutputLimiter limiter_;  // used by the audio thread only
    bool ready_ = false;
    float listenerVolume_ = 1;
    bool paused_ = false;
    std::map<std::pair<const engine::AudioClip*, int>, std::unique_ptr<Chunk>> chunks_;  // by clip and pitch step
    std::unordered_map<uint32_t, int> sourceChannels_;
    std::unordered_map<uint32_t, float> sourceVolumes_;
    std::unordered_map<uint32_t, PendingPlay> pending_;  // sources waiting for their music
    int nextSourceChannel_ = 0;
    const engine::AudioClip* lastRunClip_ = nullptr;
    uint64_t lastRunTicks_ = 0;
    int runReplay_ = 0;
};

}  // namespace desktop
