/*
 * Turns clips into SDL_mixer chunks, cached by clip and pitch step, and plays them on channels
 * split between sources and one-shots. Music made from a recipe is rendered in the background:
 * play parks the request in pending_, and update has to be called regularly to start it once its
 * chunk is there. What a source is heard at is its own volume times the listener's, so both are
 * kept and combined again when either changes. The audio thread comes in only through the post-mix
 * hook, which touches nothing but the limiter.
 */
#include "desktop/sdl_audio_backend.h"

#include <SDL_timer.h>

#include <algorithm>
#include <cmath>
#include <chrono>
#include <filesystem>

#include "desktop/background_work.h"
#include "platform/engine/audio/sound_synth.h"
#include "platform/engine/component.h"
#include "platform/engine/log.h"

namespace desktop {
namespace {
constexpr int kRate = 44100;
constexpr int kOutputChannels = 2;
constexpr int kSourceChannels = 8;  // channels 0..7 belong to sources; one-shots use the rest
constexpr int kChannels = 32;
}  // namespace

// The mix is made in floats, which SDL_mixer adds up without clipping; the limiter then keeps
// the sum under full scale before SDL turns it into the device's format.
SdlAudioBackend::SdlAudioBackend() : limiter_(kRate, kOutputChannels) {
    // No change of rate, format or channels is allowed: SDL converts for the device, so the
    // synthesized clips always match the mix.
    if (Mix_OpenAudioDevice(kRate, AUDIO_F32SYS, kOutputChannels, 1024, nullptr, 0) != 0) {
        engine::log("No sound: ", Mix_GetError());
        return;
    }
    Mix_AllocateChannels(kChannels);
    Mix_ReserveChannels(kSourceChannels);
    // From here on the audio thread may call limitMix with this pointer, so the object has to stay
    // at its address until the destructor removes the hook.
    Mix_SetPostMix(&SdlAudioBackend::limitMix, this);
    ready_ = true;
}

// The limiter counts in frames, one float for each output channel: 8192 bytes at 8 bytes a frame
// are 1024 frames.
void SdlAudioBackend::limitMix(void* self, Uint8* stream, int bytes) {
    static_cast<SdlAudioBackend*>(self)->limiter_.process(reinterpret_cast<float*>(stream),
                                                          size_t(bytes) / (sizeof(float) * kOutputChannels));
}

// The order matters: the hook goes first so the limiter is no longer in use, then the channels
// halt so none still reads a chunk being freed. The synthesized samples outlive this body and go
// with the members.
SdlAudioBackend::~SdlAudioBackend() {
    if (!ready_) return;
    Mix_SetPostMix(nullptr, nullptr);
    Mix_HaltChannel(-1);
    for (auto& [key, c] : chunks_) Mix_FreeChunk(c->chunk);
    Mix_CloseAudio();
}

// The clamp follows the product, so a volume above 1 can make up for a quiet listener: 1.5 times
// 0.5 gives 0.75, or 96 of 128.
int SdlAudioBackend::mixVolume(float volume) const {
    return int(std::lround(std::clamp(volume * listenerVolume_, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// The quick-loaded chunk points into samples without copying them, so the vector must not be
// changed or resized while the chunk is in use.
void SdlAudioBackend::Chunk::install(std::vector<float> pcm) {
    samples = std::move(pcm);
    chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(samples.data()), Uint32(samples.size() * sizeof(float)));
}

// The zero wait polls without blocking the game. Taking the result leaves the future invalid, so
// install runs once and stillRendering turns false.
Mix_Chunk* SdlAudioBackend::Chunk::ready() {
    if (rendering.valid() && rendering.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
        install(rendering.get());
    return chunk;
}

Mix_Chunk* SdlAudioBackend::chunkFor(const engine::AudioClipHandle& clip, int runStep) {
    if (!ready_ || !clip) return nullptr;
    // Found without building a key: a coin every few frames costs no allocation.
    auto& slot = chunks_[{clip.get(), runStep}];
    // A slot stays even when no sound could be made for it, so a failure is logged on the first
    // request and later ones just get null.
    if (slot) return slot->ready();
    slot = std::make_unique<Chunk>();
    slot->clip = clip;  // keeps the clip, and so its address in the key, alive
    if (!clip->path().empty() && std::filesystem::exists(clip->path())) {
        slot->chunk = Mix_LoadWAV(clip->path().c_str());
        if (!slot->chunk) engine::log("Sound file '", clip->path(), "' could not be loaded: ", Mix_GetError());
    }
    // The recipe is also the fallback for a file that is missing or fails to load.
    if (!slot->chunk && clip->recipe()) {
        const float semitones = engine::runStep(*clip->recipe(), runStep);
        // A music loop takes a few hundred milliseconds to make: it is made beside the game and
        // starts once it is there. Effects are short enough to make on the spot.
        if (clip->recipe()->isMusic) {
            slot->rendering = renderBeside([clip, semitones] { return engine::synthesize(*clip->recipe(), kRate, semitones); });
            return nullptr;
        }
        slot->install(engine::synthesize(*clip->recipe(), kRate, semitones));
    }
    if (!slot->chunk) engine::log("Sound '", clip->name(), "' has neither a file nor a recipe: it stays silent");
    return slot->chunk;
}

// Looks at step 0 because play and update ask for no other. It stays true until ready() has
// collected the result, even if the rendering has already finished.
bool SdlAudioBackend::stillRendering(const engine::AudioClipHandle& clip) const {
    const auto it = chunks_.find({clip.get(), 0});
    return it != chunks_.end() && it->second->rendering.valid();
}

int SdlAudioBackend::nextRunStep(const engine::AudioClipHandle& clip) {
    const engine::SoundRecipe* recipe = clip ? clip->recipe() : nullptr;
    if (!recipe || recipe->runSteps.empty()) return 0;
    const uint64_t now = SDL_GetTicks64();
    const bool inRun = lastRunClip_ == clip.get() && now - lastRunTicks_ <= uint64_t(recipe->runWindow * 1000);
    // Each quick replay climbs one step and then holds the last: with three steps, a run gives 0,
    // 1, 2, 2. A longer pause, or another clip with steps in between, starts again at 0.
    runReplay_ = inRun ? std::min(runReplay_ + 1, int(recipe->runSteps.size()) - 1) : 0;
    lastRunClip_ = clip.get();
    lastRunTicks_ = now;
    return runReplay_;
}

// A source keeps its channel from one play to the next until release. Numbers are handed out in
// turn, 0 to 7, and then wrap to 0.
int SdlAudioBackend::channelFor(uint32_t source) {
    if (auto it = sourceChannels_.find(source); it != sourceChannels_.end()) return it->second;
    const int channel = nextSourceChannel_++ % kSourceChannels;
    sourceChannels_[source] = channel;
    return channel;
}

void SdlAudioBackend::playOneShot(uint32_t, const engine::AudioClipHandle& clip, float volume) {
    Mix_Chunk* chunk = chunkFor(clip, nextRunStep(clip));
    if (!chunk) return;
    // Asking for -1 takes a free channel outside the reserved ones; when there is none, the
    // one-shot is dropped.
    const int channel = Mix_PlayChannel(-1, chunk, 0);
    if (channel >= 0) Mix_Volume(channel, mixVolume(volume));
}

void SdlAudioBackend::play(uint32_t source, const engine::AudioClipHandle& clip, float volume, bool loop) {
    pending_.erase(source);
    Mix_Chunk* chunk = chunkFor(clip, 0);
    if (!chunk) {
        if (clip && stillRendering(clip)) {
            // Silences what the source was playing while the new music is made. It has to come
            // before the entry is stored, since stop erases the source's pending entry.
            stop(source);
            pending_[source] = {clip, volume, loop};
        }
        return;
    }
    const int channel = channelFor(source);
    sourceVolumes_[source] = volume;
    Mix_PlayChannel(channel, chunk, loop ? -1 : 0);
    Mix_Volume(channel, mixVolume(volume));
    // Keeps music started during a pause silent until setListener resumes the channels.
    if (paused_) Mix_Pause(channel);
}

void SdlAudioBackend::stop(uint32_t source) {
    pending_.erase(source);
    if (auto it = sourceChannels_.find(source); ready_ && it != sourceChannels_.end()) Mix_HaltChannel(it->second);
}

void SdlAudioBackend::setVolume(uint32_t source, float volume) {
    sourceVolumes_[source] = volume;
    // A waiting play carries its own volume, which play will store over sourceVolumes_ when it
    // starts, so the change has to reach it too.
    if (auto it = pending_.find(source); it != pending_.end()) it->second.volume = volume;
    if (auto it = sourceChannels_.find(source); ready_ && it != sourceChannels_.end())
        Mix_Volume(it->second, mixVolume(volume));
}

void SdlAudioBackend::setListener(float volume, bool paused) {
    listenerVolume_ = volume;
    paused_ = paused;
    if (!ready_) return;
    for (auto& [source, channel] : sourceChannels_) Mix_Volume(channel, mixVolume(sourceVolumes_[source]));
    for (int c = kSourceChannels; c < kChannels; ++c) Mix_Volume(c, mixVolume(1));
    if (paused)
        Mix_Pause(-1);
    else
        Mix_Resume(-1);
}

void SdlAudioBackend::update() {
    for (auto it = pending_.begin(); it != pending_.end();) {
        // Copied, since the entry is erased before play uses it. Erasing here first also keeps the
        // iterator valid: play's own erase of the same source then finds nothing.
        const auto [source, wanted] = *it;
        if (!chunkFor(wanted.clip, 0)) {
            ++it;
            continue;
        }
        it = pending_.erase(it);
        play(source, wanted.clip, wanted.volume, wanted.loop);
    }
}

bool SdlAudioBackend::sounding(uint32_t source) const {
    const auto it = sourceChannels_.find(source);
    return ready_ && it != sourceChannels_.end() && !pending_.contains(source) && Mix_Playing(it->second);
}

void SdlAudioBackend::release(uint32_t source) {
    // Comes first because stop finds the channel to halt through sourceChannels_.
    stop(source);
    sourceChannels_.erase(source);
    sourceVolumes_.erase(source);
}

}  // namespace desktop
