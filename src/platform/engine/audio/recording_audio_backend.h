#pragma once
// The headless audio output: it plays nothing and records every request with what would be
// heard, so tests and scripts can check the sounds of a run. The record keeps the latest
// `capacity` requests.

#include <string>
#include <utility>
#include <vector>

#include "platform/engine/audio/audio_backend.h"

namespace engine {

enum class AudioRequestKind { OneShot, Play, Stop, Volume, Listener };

struct AudioRequest {
    AudioRequestKind kind;
    uint32_t source;
    AudioClipHandle clip;  // for OneShot and Play
    float volume;          // the source's volume (OneShot: times the volume scale)
    bool loop;
    float listenerVolume;  // in force at the request
    bool listenerPaused;
    int64_t frame;  // frame count of the runtime at the request

    // A clip request that would sound: a clip, some volume, the listener on and not paused.
    bool audible() const {
        return clip && volume > 0 && listenerVolume > 0 && !listenerPaused &&
               (kind == AudioRequestKind::OneShot || kind == AudioRequestKind::Play);
    }
    const std::string& clipName() const;
};

class RecordingAudioBackend : public AudioBackend {
public:
    explicit RecordingAudioBackend(size_t capacity = 4096);

    void playOneShot(uint32_t source, const AudioClipHandle& clip, float volume) override;
    void play(uint32_t source, const AudioClipHandle& clip, float volume, bool loop) override;
    void stop(uint32_t source) override;
    void setVolume(uint32_t source, float volume) override;
    void setListener(float volume, bool paused) override;
    void release(uint32_t) override {}

    // Stamps the following requests with a frame number.
    void setFrame(int64_t frame) { frame_ = frame; }

    const std::vector<AudioRequest>& requests() const { return requests_; }
    void clear() { requests_.clear(); }
    // The requests of one kind, in order.
    std::vector<AudioRequest> requestsOf(AudioRequestKind kind) const;
    // One-shots of a clip since the start, whatever the request list has dropped since; the last one.
    int64_t oneShotsOf(const AudioClip* clip) const;
    const AudioClip* lastOneShot() const { return lastOneShot_.get(); }

private:
    void record(AudioRequestKind kind, uint32_t source, const AudioClipHandle& clip, float volume, bool loop);

    size_t capacity_;
    std::vector<AudioRequest> requests_;
    float listenerVolume_ = 1;
    bool listenerPaused_ = false;
    int64_t frame_ = 0;
    // Counts by clip, with room made up front: the game has a few dozen sounds, and a first play
    // late in a run must not allocate.
    std::vector<std::pair<const AudioClip*, int64_t>> oneShots_;
    AudioClipHandle lastOneShot_;
};

}  // namespace engine
