/*
 * Logs each request together with the listener state and frame in force, in a list of bounded
 * size. One-shots are also counted per clip in a separate table, which neither the trimming of the
 * list nor clear() touches.
 */
#include "platform/engine/audio/recording_audio_backend.h"

namespace engine {

const std::string& AudioRequest::clipName() const {
    // The result is returned by reference, so the empty name has to outlive the call.
    static const std::string none;
    return clip ? clip->name() : none;
}

// At least 2, because record() drops capacity / 2 entries and half of 1 would drop none.
RecordingAudioBackend::RecordingAudioBackend(size_t capacity) : capacity_(capacity > 1 ? capacity : 2) {
    requests_.reserve(capacity_);
    oneShots_.reserve(256);
}

void RecordingAudioBackend::record(AudioRequestKind kind, uint32_t source, const AudioClipHandle& clip, float volume,
                                   bool loop) {
    // Full: drop the older half at once, so recording stays cheap on long runs.
    if (requests_.size() >= capacity_) requests_.erase(requests_.begin(), requests_.begin() + long(capacity_ / 2));
    // At the default capacity, the 4097th request finds 4096 entries, removes the oldest 2048 and
    // becomes entry 2049.
    requests_.push_back({kind, source, clip, volume, loop, listenerVolume_, listenerPaused_, frame_});
}

void RecordingAudioBackend::playOneShot(uint32_t source, const AudioClipHandle& clip, float volume) {
    record(AudioRequestKind::OneShot, source, clip, volume, false);
    // A request without a clip stays in the list but is not counted.
    if (!clip) return;
    // Clips are matched by address, so two clip objects with the same name are counted apart.
    for (auto& [played, count] : oneShots_)
        if (played == clip.get()) {
            ++count;
            lastOneShot_ = clip;
            return;
        }
    oneShots_.emplace_back(clip.get(), 1);
    lastOneShot_ = clip;
}

int64_t RecordingAudioBackend::oneShotsOf(const AudioClip* clip) const {
    for (const auto& [played, count] : oneShots_)
        if (played == clip) return count;
    return 0;
}

void RecordingAudioBackend::play(uint32_t source, const AudioClipHandle& clip, float volume, bool loop) {
    record(AudioRequestKind::Play, source, clip, volume, loop);
}

void RecordingAudioBackend::stop(uint32_t source) { record(AudioRequestKind::Stop, source, nullptr, 0, false); }

void RecordingAudioBackend::setVolume(uint32_t source, float volume) {
    record(AudioRequestKind::Volume, source, nullptr, volume, false);
}

void RecordingAudioBackend::setListener(float volume, bool paused) {
    // Stored before recording, so the entry itself carries the new listener state.
    listenerVolume_ = volume;
    listenerPaused_ = paused;
    record(AudioRequestKind::Listener, 0, nullptr, volume, false);
}

std::vector<AudioRequest> RecordingAudioBackend::requestsOf(AudioRequestKind kind) const {
    std::vector<AudioRequest> out;
    for (const AudioRequest& r : requests_)
        if (r.kind == kind) out.push_back(r);
    return out;
}

}  // namespace engine
