#pragma once
// The last stage of the sound output: a look-ahead peak limiter over the mixed float frames. While
// the mix stays under kCeiling it passes the frames through unchanged (only delayed by
// kLookaheadFrames), so a lone sound keeps its level; when overlapping sounds add up past the
// ceiling it lowers the gain smoothly just before the peak and lets it recover over kReleaseSeconds.
// No output sample ever exceeds kCeiling, however many sounds overlap. Allocation-free: it runs on
// the audio thread.

#include <array>
#include <cstddef>

namespace engine {

class OutputLimiter {
public:
    static constexpr float kCeiling = 0.891f;  // -1 dBFS
    static constexpr int kLookaheadFrames = 64;  // about 1.5 ms at 44.1 kHz
    static constexpr float kReleaseSeconds = 0.12f;
    static constexpr int kMaxChannels = 8;

    // `channels` is clamped to 1..kMaxChannels.
    OutputLimiter(int sampleRate, int channels);

    // Limits `frames` interleaved frames in place.
    void process(float* samples, size_t frames);

    // The gain applied to the last frame (1 while nothing is limited).
    float gain() const { return gain_; }

private:
    int channels_;
    float releaseKeep_;    // the share of the reduction left after one frame of release
    float reduction_ = 0;  // what the frame's needed gain takes off 1, recovering at the release rate
    float gain_ = 1;
    // The needed gains of the last kLookaheadFrames + 1 frames: their minimum holds a drop over the
    // whole look-ahead, so a peak is lowered before it leaves the delay line.
    std::array<float, kLookaheadFrames + 1> held_{};
    // The held minimums of the last kLookaheadFrames frames: their mean turns the drop into a ramp.
    std::array<float, kLookaheadFrames> ramp_{};
    std::array<float, kLookaheadFrames * kMaxChannels> delay_{};
    size_t heldAt_ = 0, rampAt_ = 0, delayAt_ = 0;
};

}  // namespace engine
