#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/engine/audio/output_limiter.h"

using engine::OutputLimiter;

namespace {

constexpr int kRate = 44100;

// `seconds` of stereo: a 440 Hz tone of `amplitude`, with `extra` louder tones starting every
// `every` seconds and each lasting a quarter of a second, as overlapping effects would.
std::vector<float> tones(float seconds, float amplitude, int extra = 0, float every = 0) {
    std::vector<float> out(size_t(seconds * kRate) * 2);
    for (size_t f = 0; f < out.size() / 2; ++f) {
        const float t = float(f) / kRate;
        float s = amplitude * std::sin(2 * 3.14159265f * 440 * t);
        for (int k = 0; k < extra; ++k) {
            const float start = every * float(k);
            if (t >= start && t < start + 0.25f) s += 0.7f * std::sin(2 * 3.14159265f * (660 + 110 * k) * (t - start));
        }
        out[2 * f] = s;
        out[2 * f + 1] = -s;
    }
    return out;
}

// Runs the samples through frame by frame, keeping the gain after each.
std::vector<float> limitFrames(OutputLimiter& limiter, std::vector<float>& samples) {
    std::vector<float> gains;
    for (size_t f = 0; f < samples.size() / 2; ++f) {
        limiter.process(samples.data() + 2 * f, 1);
        gains.push_back(limiter.gain());
    }
    return gains;
}

}  // namespace

TEST(OutputLimiter, AMixUnderTheCeilingPassesUnchangedAfterTheLookahead) {
    OutputLimiter limiter(kRate, 2);
    const std::vector<float> in = tones(0.5f, 0.7f);
    std::vector<float> out = in;
    limiter.process(out.data(), out.size() / 2);
    const size_t delay = OutputLimiter::kLookaheadFrames * 2;
    for (size_t i = 0; i < delay; ++i) ASSERT_EQ(out[i], 0.0f);
    for (size_t i = delay; i < out.size(); ++i) ASSERT_EQ(out[i], in[i - delay]) << i;
    EXPECT_EQ(limiter.gain(), 1.0f);
}

// Eight effects piling up on a loud tone: never over the ceiling, the gain glides (no step larger
// than the look-ahead allows), and once the pile is gone the level comes back in full.
TEST(OutputLimiter, ALoudPileIsHeldUnderTheCeilingWithAGlidingGainThatRecovers) {
    OutputLimiter limiter(kRate, 2);
    std::vector<float> samples = tones(3, 0.6f, 8, 0.05f);
    samples[1000] = std::numeric_limits<float>::quiet_NaN();
    samples[1001] = std::numeric_limits<float>::infinity();
    const std::vector<float> gains = limitFrames(limiter, samples);
    float peak = 0;
    for (float s : samples) {
        ASSERT_TRUE(std::isfinite(s));
        peak = std::max(peak, std::fabs(s));
    }
    EXPECT_LE(peak, OutputLimiter::kCeiling + 1e-5f);
    EXPECT_GT(peak, OutputLimiter::kCeiling - 0.01f) << "the limiter takes only what is needed";
    float steepest = 0;
    for (size_t i = 1; i < gains.size(); ++i) steepest = std::max(steepest, std::fabs(gains[i] - gains[i - 1]));
    EXPECT_LE(steepest, 1.0f / OutputLimiter::kLookaheadFrames + 1e-5f);
    EXPECT_LT(*std::min_element(gains.begin(), gains.end()), 0.5f);
    EXPECT_EQ(gains.back(), 1.0f) << "two seconds after the pile the tone is heard at its own level";
}
