#include "desktop/sdl_audio_backend.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/engine/component.h"
#include "platform/engine/log.h"

namespace desktop {
namespace {
constexpr int kRate = 44100;
constexpr int kSourceChannels = 8;  // channels 0..7 belong to sources; one-shots use the rest
constexpr int kChannels = 32;
constexpr float kPi = 3.14159265358979f;
constexpr float kMusicAbove = 4.0f;  // clips longer than this are music loops
}  // namespace

std::vector<int16_t> synthesizeClip(const std::string& name, float seconds) {
    const uint64_t seed = engine::hashName(name);
    seconds = std::clamp(seconds, 0.05f, 30.0f);
    const bool music = seconds > kMusicAbove;
    const auto frames = size_t(seconds * kRate);
    std::vector<int16_t> out(frames * 2);
    // A pentatonic scale keeps every generated tune pleasant.
    const float scale[] = {0, 2, 4, 7, 9, 12, 14, 16};
    const float root = 220.0f * std::pow(2.0f, float(seed % 5) / 12.0f);
    if (music) {
        const float beat = 0.25f;
        for (size_t i = 0; i < frames; ++i) {
            const float t = float(i) / kRate;
            const auto step = size_t(t / beat);
            const float local = t - float(step) * beat;
            const float note = scale[(seed >> ((step % 16) * 2)) % 8];
            const float f = root * std::pow(2.0f, note / 12.0f);
            const float bass = root * 0.5f * std::pow(2.0f, scale[(step / 4) % 4] / 12.0f);
            const float env = std::exp(-local * 7);
            const float v = 0.22f * env * std::sin(2 * kPi * f * t) + 0.12f * std::sin(2 * kPi * bass * t);
            out[2 * i] = out[2 * i + 1] = int16_t(std::clamp(v, -1.0f, 1.0f) * 20000);
        }
    } else {
        const float f0 = root * (1 + float(seed % 3));
        const float f1 = f0 * ((seed >> 8) % 2 ? 1.5f : 0.75f);
        for (size_t i = 0; i < frames; ++i) {
            const float t = float(i) / kRate;
            const float u = t / seconds;
            const float f = f0 + (f1 - f0) * u;
            const float env = (1 - u) * std::min(1.0f, t * 200);
            const float v = 0.5f * env * std::sin(2 * kPi * f * t) * (0.8f + 0.2f * std::sin(2 * kPi * 7 * t));
            out[2 * i] = out[2 * i + 1] = int16_t(std::clamp(v, -1.0f, 1.0f) * 22000);
        }
    }
    return out;
}

SdlAudioBackend::SdlAudioBackend() {
    if (Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, 1024) != 0) {
        engine::log("No sound: ", Mix_GetError());
        return;
    }
    Mix_AllocateChannels(kChannels);
    Mix_ReserveChannels(kSourceChannels);
    ready_ = true;
}

SdlAudioBackend::~SdlAudioBackend() {
    if (!ready_) return;
    Mix_HaltChannel(-1);
    for (auto& [name, c] : chunks_) Mix_FreeChunk(c->chunk);
    Mix_CloseAudio();
}

int SdlAudioBackend::mixVolume(float volume) const {
    return int(std::lround(std::clamp(volume * listenerVolume_, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

Mix_Chunk* SdlAudioBackend::chunkFor(const engine::AudioClipHandle& clip) {
    if (!ready_ || !clip) return nullptr;
    const std::string key = clip->path().empty() ? clip->name() : clip->path();
    auto& slot = chunks_[key];
    if (slot) return slot->chunk;
    slot = std::make_unique<Chunk>();
    if (!clip->path().empty() && std::filesystem::exists(clip->path())) {
        slot->chunk = Mix_LoadWAV(clip->path().c_str());
        if (!slot->chunk) engine::log("Sound file '", clip->path(), "' could not be loaded: ", Mix_GetError());
    }
    if (!slot->chunk) {
        slot->samples = synthesizeClip(clip->name(), clip->length() > 0 ? clip->length() : 0.3f);
        slot->chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(slot->samples.data()),
                                        Uint32(slot->samples.size() * sizeof(int16_t)));
    }
    return slot->chunk;
}

int SdlAudioBackend::channelFor(uint32_t source) {
    if (auto it = sourceChannels_.find(source); it != sourceChannels_.end()) return it->second;
    const int channel = nextSourceChannel_++ % kSourceChannels;
    sourceChannels_[source] = channel;
    return channel;
}

void SdlAudioBackend::playOneShot(uint32_t, const engine::AudioClipHandle& clip, float volume) {
    Mix_Chunk* chunk = chunkFor(clip);
    if (!chunk) return;
    const int channel = Mix_PlayChannel(-1, chunk, 0);
    if (channel >= 0) Mix_Volume(channel, mixVolume(volume));
}

void SdlAudioBackend::play(uint32_t source, const engine::AudioClipHandle& clip, float volume, bool loop) {
    Mix_Chunk* chunk = chunkFor(clip);
    if (!chunk) return;
    const int channel = channelFor(source);
    sourceVolumes_[source] = volume;
    Mix_PlayChannel(channel, chunk, loop ? -1 : 0);
    Mix_Volume(channel, mixVolume(volume));
    if (paused_) Mix_Pause(channel);
}

void SdlAudioBackend::stop(uint32_t source) {
    if (auto it = sourceChannels_.find(source); ready_ && it != sourceChannels_.end()) Mix_HaltChannel(it->second);
}

void SdlAudioBackend::setVolume(uint32_t source, float volume) {
    sourceVolumes_[source] = volume;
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

void SdlAudioBackend::release(uint32_t source) {
    stop(source);
    sourceChannels_.erase(source);
    sourceVolumes_.erase(source);
}

}  // namespace desktop
