/*
 * Keeps the listener state and the list of awake sources, and owns the output that both are passed
 * to. Sources join in Awake and must leave in OnDestroy, because the list holds plain pointers to
 * them.
 */
#include "platform/engine/audio/audio_system.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/audio/audio_source.h"
#include "platform/engine/log.h"

namespace engine {

AudioSystem::AudioSystem(Runtime& runtime) : runtime_(runtime) {
    auto recorder = std::make_unique<RecordingAudioBackend>();
    // Taken before the move: recorder_ only points into the object that backend_ owns.
    recorder_ = recorder.get();
    backend_ = std::move(recorder);
    sources_.reserve(16);
}

AudioSystem::~AudioSystem() = default;

void AudioSystem::setBackend(std::unique_ptr<AudioBackend> backend) {
    if (!backend) {
        log("AudioSystem: refused an empty audio output");
        return;
    }
    // The old output lets go of each source while it still exists; the sources stay listed and
    // keep their numbers for the new one.
    for (AudioSource* source : sources_) backend_->release(source->id());
    recorder_ = dynamic_cast<RecordingAudioBackend*>(backend.get());
    backend_ = std::move(backend);
    backend_->setListener(listenerVolume_, listenerPaused_);
}

void AudioSystem::setListenerVolume(float volume) {
    if (std::isnan(volume)) {
        log("AudioListener: volume is not a number, kept at ", listenerVolume_);
        return;
    }
    listenerVolume_ = std::clamp(volume, 0.0f, 1.0f);
    backend_->setListener(listenerVolume_, listenerPaused_);
}

void AudioSystem::setListenerPaused(bool paused) {
    listenerPaused_ = paused;
    backend_->setListener(listenerVolume_, listenerPaused_);
}

uint32_t AudioSystem::addSource(AudioSource& source) {
    sources_.push_back(&source);
    // Numbers start at 1, so 0 stays free to mean "not awake".
    return nextId_++;
}

void AudioSystem::removeSource(AudioSource& source) {
    backend_->release(source.id());
    std::erase(sources_, &source);
}

void AudioSystem::update(float) {
    if (recorder_) recorder_->setFrame(runtime_.time().frameCount);
    backend_->update();
    // The source clocks stand still during a pause, so isPlaying() stays true until the listener
    // resumes.
    if (listenerPaused_) return;
    const float dt = runtime_.time().unscaledDeltaTime;
    for (AudioSource* source : sources_) source->advance(dt);
}

}  // namespace engine
