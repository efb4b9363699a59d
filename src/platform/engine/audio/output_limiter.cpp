#include "platform/engine/audio/output_limiter.h"

#include <algorithm>
#include <cmath>

namespace engine {

OutputLimiter::OutputLimiter(int sampleRate, int channels)
    : channels_(std::clamp(channels, 1, kMaxChannels)),
      releaseKeep_(std::exp(-1.0f / (kReleaseSeconds * float(std::max(sampleRate, 1))))) {
    held_.fill(1);
    ramp_.fill(1);
}

void OutputLimiter::process(float* samples, size_t frames) {
    const size_t channels = size_t(channels_);
    for (size_t f = 0; f < frames; ++f) {
        float* frame = samples + f * channels;
        float peak = 0;
        for (size_t c = 0; c < channels; ++c) {
            if (!std::isfinite(frame[c])) frame[c] = 0;
            peak = std::max(peak, std::fabs(frame[c]));
        }
        const float needed = peak > kCeiling ? kCeiling / peak : 1;
        // Kept as the amount taken off, which decays towards 0 without stalling on float steps
        // just under 1; it ends at exactly nothing taken.
        reduction_ = std::max(1 - needed, reduction_ * releaseKeep_);
        if (reduction_ < 1e-6f) reduction_ = 0;

        held_[heldAt_] = 1 - reduction_;
        heldAt_ = (heldAt_ + 1) % held_.size();
        ramp_[rampAt_] = *std::min_element(held_.begin(), held_.end());
        rampAt_ = (rampAt_ + 1) % ramp_.size();
        float sum = 0;
        for (float g : ramp_) sum += g;
        // Every ramp value was held over the frame leaving the delay line now, so their mean is no
        // more than the gain that frame needs.
        gain_ = std::min(1.0f, sum / float(ramp_.size()));

        float* delayed = delay_.data() + delayAt_ * channels;
        for (size_t c = 0; c < channels; ++c) {
            const float in = frame[c];
            frame[c] = delayed[c] * gain_;
            delayed[c] = in;
        }
        delayAt_ = (delayAt_ + 1) % kLookaheadFrames;
    }
}

}  // namespace engine
