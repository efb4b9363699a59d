/*
 * Renders a SoundRecipe into interleaved stereo floats. synthesize() has mixVoices() add music
 * parts and then effect layers into one buffer, and lowers the whole if its peak is too high. Each
 * note, drum hit or effect layer ends up in renderVoice(), which only adds to what is already
 * there. Noise and melody are drawn from seeds derived from the recipe and the position of the
 * note, so a recipe repeats exactly.
 */
#include "platform/engine/audio/sound_synth.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace engine {
namespace {

constexpr double kTwoPi = 6.283185307179586;

// Note 69 is 440 Hz and every 12 notes double the frequency, so note 57 gives 220 Hz.
float midiToHz(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }

// Small, fast and the same on every machine.
struct NoiseSource {
    // Must not be 0: the shifts and xors would then yield 0 for ever.
    uint32_t state;
    float next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return float(state) * (2.0f / 4294967295.0f) - 1.0f;
    }
};

// Band-limited corrections for the steps of saw and square waves (polyBLEP), so bright waves do
// not alias into hiss at high pitches.
float polyBlep(double t, double dt) {
    // t is the phase in 0..1 and dt its advance per sample; only phases within one dt of the wrap
    // are corrected. The result runs from 0 up to 1 just before the wrap and from -1 back to 0
    // just after it.
    if (t < dt) {
        t /= dt;
        return float(t + t - t * t - 1.0);
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return float(t * t + t + t + 1.0);
    }
    return 0;
}

float oscillator(Waveform wave, double phase, double dt, NoiseSource& noise) {
    // Frequency modulation can push the phase below 0 or past 1; this brings it back into one
    // period.
    phase -= std::floor(phase);
    switch (wave) {
        case Waveform::Sine: return float(std::sin(kTwoPi * phase));
        case Waveform::Triangle: return float(phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase);
        // At the wrap the raw saw jumps from 1 to -1; subtracting the correction, 1 before and -1
        // after, takes both sides to 0.
        case Waveform::Saw: return float(2 * phase - 1) - polyBlep(phase, dt);
        case Waveform::Square: {
            // The square also steps down at phase 0.5. Shifting by half a period puts that step at
            // the wrap, where the same correction applies with the opposite sign.
            double half = phase + 0.5;
            half -= std::floor(half);
            return (phase < 0.5 ? 1.0f : -1.0f) + polyBlep(phase, dt) - polyBlep(half, dt);
        }
        case Waveform::Noise: return noise.next();
    }
    return 0;
}

// A biquad (the usual cookbook forms), its coefficients refreshed as the cutoff sweeps.
class Biquad {
public:
    // q has a floor because tune() divides by it.
    Biquad(FilterKind kind, float q, int rate) : kind_(kind), q_(std::max(q, 0.1f)), rate_(float(rate)) {}

    // Changes only the coefficients and leaves the past samples alone, so a sweep can retune in
    // the middle of a voice.
    void tune(float cutoff) {
        if (kind_ == FilterKind::None) return;
        // The cutoff has to stay below half the sample rate; at 44100 Hz the limit here is 19845
        // Hz.
        cutoff = std::clamp(cutoff, 20.0f, rate_ * 0.45f);
        const float w = float(kTwoPi) * cutoff / rate_;
        const float cw = std::cos(w);
        const float alpha = std::sin(w) / (2 * q_);
        float b0 = 0, b1 = 0, b2 = 0;
        switch (kind_) {
            case FilterKind::LowPass: b0 = b2 = (1 - cw) / 2, b1 = 1 - cw; break;
            case FilterKind::HighPass: b0 = b2 = (1 + cw) / 2, b1 = -(1 + cw); break;
            case FilterKind::BandPass: b0 = alpha, b1 = 0, b2 = -alpha; break;
            case FilterKind::None: break;
        }
        const float a0 = 1 + alpha;
        b0_ = b0 / a0, b1_ = b1 / a0, b2_ = b2 / a0;
        a1_ = -2 * cw / a0, a2_ = (1 - alpha) / a0;
    }

    float process(float x) {
        if (kind_ == FilterKind::None) return x;
        const float y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        // The older values move first, or the newer ones would overwrite them.
        x2_ = x1_, x1_ = x, y2_ = y1_, y1_ = y;
        return y;
    }

private:
    FilterKind kind_;
    float q_, rate_;
    float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Linear attack, level hold, then a decay that reaches exactly 0: exp(-4.5) alone would leave
// about 0.011 and end in a click, so it is multiplied by 1 - u. With an attack of 0 the first test
// fails at t = 0, which avoids the division.
float envelope(const SynthLayer& v, float t) {
    if (t < v.attack) return t / v.attack;
    t -= v.attack;
    if (t < v.hold) return 1;
    const float u = std::min((t - v.hold) / std::max(v.decay, 1e-4f), 1.0f);
    return std::exp(-4.5f * u) * (1 - u);
}

// Where one voice writes: effects stop at the end of the buffer, music wraps round to its start.
struct Canvas {
    // Borrowed from the caller; it must hold 2 × frames floats.
    std::vector<float>& samples;  // interleaved stereo
    size_t frames;
    int rate;
    bool wrap;
};

// One period of a sine, read with linear interpolation: far cheaper than std::sin per sample.
class SineTable {
public:
    SineTable() {
        // The extra entry at kSize gives the last interval a right-hand neighbour to interpolate
        // towards.
        for (size_t i = 0; i <= kSize; ++i) table_[i] = float(std::sin(kTwoPi * double(i) / kSize));
    }
    float operator()(double phase) const {
        // The phase counts in periods, not radians: 0.25 lands on entry 1024, the top of the wave.
        const double x = (phase - std::floor(phase)) * kSize;
        const auto i = size_t(x);
        const float f = float(x - double(i));
        return table_[i] + (table_[i + 1] - table_[i]) * f;
    }

private:
    static constexpr size_t kSize = 4096;
    std::array<float, kSize + 1> table_{};
};

const SineTable& sine() {
    // Built once, at the first call, even when several threads arrive together.
    static const SineTable table;
    return table;
}

float oscillate(Waveform wave, double phase, double dt, NoiseSource& noise) {
    return wave == Waveform::Sine ? sine()(phase) : oscillator(wave, phase, dt, noise);
}

// Pitch, envelope and filter move slowly next to the waveform: they are worked out every kBlock
// samples and the envelope is ramped in between.
constexpr size_t kBlock = 32;

void renderVoice(Canvas& out, const SynthLayer& v, float startSeconds, float semitones, uint32_t noiseSeed) {
    const double pitch = std::pow(2.0, semitones / 12.0);
    const double f0 = v.frequency * pitch;
    // The glide target is transposed as well, so the interval of the glide stays the same at every
    // pitch.
    const double f1 = (v.frequencyEnd > 0 ? v.frequencyEnd : v.frequency) * pitch;
    const float length = v.voiceLength();
    const double glide = v.glide > 0 ? v.glide : length;
    const auto first = size_t(std::max(0.0f, startSeconds) * float(out.rate));
    const auto count = size_t(length * float(out.rate));
    // The centre plays both sides at full level and panning only lowers the far side: a pan of 0.5
    // gives left 0.5 and right 1.
    const float left = std::min(1.0f, 1 - v.pan), right = std::min(1.0f, 1 + v.pan);
    const float cutoffEnd = v.filter.cutoffEnd > 0 ? v.filter.cutoffEnd : v.filter.cutoff;
    const float rate = float(out.rate);
    Biquad filter(v.filter.kind, v.filter.resonance, out.rate);
    // The added 1 keeps a seed of 0 from producing the state 0.
    NoiseSource noise{noiseSeed * 2654435761u + 1u};
    double phase = 0, modPhase = 0;
    for (size_t block = 0; block < count; block += kBlock) {
        const float t = float(block) / rate;
        const size_t n = std::min(kBlock, count - block);
        // Glides by equal ratios, as pitch is heard: halfway from 150 to 42 Hz it is at about 79
        // Hz, not 96. Past the glide time the exponent stays at 1 and the target pitch holds.
        double f = f0 == f1 ? f0 : f0 * std::pow(f1 / f0, std::min(double(t) / glide, 1.0));
        if (v.vibratoDepth > 0) f *= std::pow(2.0, v.vibratoDepth * sine()(v.vibratoRate * t) / 12.0);
        if (v.filter.kind != FilterKind::None)
            filter.tune(cutoffEnd == v.filter.cutoff ? v.filter.cutoff
                                                     : v.filter.cutoff * std::pow(cutoffEnd / v.filter.cutoff, t / length));
        // The end value of one block is the start value of the next, so the ramp has no steps.
        const float envStart = envelope(v, t), envEnd = envelope(v, float(block + n) / rate);
        const double dt = f / out.rate;
        for (size_t k = 0; k < n; ++k) {
            size_t at = first + block + k;
            if (at >= out.frames) {
                // Positions only grow, so the rest of an effect voice would lie past the end too.
                if (!out.wrap) return;
                // The tail of a late note lands on the start of the buffer, which lets the music
                // loop without a gap.
                at %= out.frames;
            }
            const float env = envStart + (envEnd - envStart) * float(k) / float(n);
            double modulated = phase;
            if (v.fmIndex > 0) {
                // The index is in radians and the phase in periods, hence the division. Only the
                // copy is bent; phase itself advances evenly, so the modulation cannot detune the
                // voice over time.
                modulated += v.fmIndex * env * sine()(modPhase) / kTwoPi;
                modPhase += dt * v.fmRatio;
            }
            const float s = filter.process(oscillate(v.wave, modulated, dt, noise)) * env * v.gain;
            out.samples[2 * at] += s * left;
            out.samples[2 * at + 1] += s * right;
            phase += dt;
        }
    }
}

void renderLayers(Canvas& out, const SoundRecipe& recipe, float semitones) {
    // Each voice gets the next seed, so two noise layers do not play identical noise.
    uint32_t seed = 1;
    for (const SynthLayer& layer : recipe.layers) {
        if (layer.notes.empty()) {
            renderVoice(out, layer, layer.start, semitones, seed++);
            continue;
        }
        // Each entry is a complete voice of its own: with a noteStep of 0.1 the third note starts
        // 0.2 s after the layer does, and notes may overlap.
        for (size_t n = 0; n < layer.notes.size(); ++n)
            renderVoice(out, layer, layer.start + float(n) * layer.noteStep, semitones + layer.notes[n], seed++);
    }
}

// Scrambles two numbers into one, so neighbouring steps get unrelated values while the same pair
// always gives the same one.
uint32_t mix(uint32_t a, uint32_t b) {
    uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u + (a << 6) + (a >> 2));
    h ^= h >> 15, h *= 0x2C1B3C6Du, h ^= h >> 12;
    return h;
}

// The notes one part plays on a chord: every role but the pad plays one tone a trigger.
void renderPart(Canvas& out, const MusicRecipe& music, const MusicPart& part, int bars, float semitones) {
    const float bar = music.barSeconds();
    // At 120 bpm a bar of four beats lasts 2 s and a step 0.125 s.
    const float step = bar / 16;
    const int base = music.root + 12 * part.octave;
    int trigger = 0;
    for (int b = 0; b < bars; ++b) {
        // mixVoices() makes sure there are chords. Each chord and the pattern need at least one
        // entry as well, since their sizes are used as divisors.
        const std::vector<int>& chord = music.chords[size_t(b) % music.chords.size()];
        for (int s = 0; s < 16; ++s) {
            const char mark = part.pattern[size_t(s) % part.pattern.size()];
            if (mark != 'x' && mark != 'o') continue;
            const float accent = mark == 'x' ? 1.0f : 0.55f;
            const float at = float(b) * bar + float(s) * step;
            SynthLayer v;
            v.wave = part.wave;
            v.gain = part.gain * accent;
            v.decay = part.decay;
            v.pan = part.pan;
            if (part.cutoff > 0) v.filter = {FilterKind::LowPass, part.cutoff, 0, 0.8f};
            const uint32_t seed = mix(music.seed, uint32_t(b * 16 + s));
            switch (part.role) {
                case MusicRole::Bass:
                    v.frequency = midiToHz(float(base + chord.front()));
                    v.attack = 0.006f;
                    renderVoice(out, v, at, semitones, seed);
                    break;
                case MusicRole::Pad:
                    v.attack = std::min(0.3f, part.decay * 0.3f);
                    // Shares the gain among the tones, so a fuller chord is not louder than a
                    // sparse one.
                    v.gain /= float(chord.size());
                    v.vibratoRate = 4.5f, v.vibratoDepth = 0.06f;
                    for (int tone : chord) {
                        v.frequency = midiToHz(float(base + tone));
                        renderVoice(out, v, at, semitones, seed + uint32_t(tone));
                    }
                    break;
                case MusicRole::Arp: {
                    const size_t k = size_t(trigger);
                    // Climbs the chord, then repeats it an octave up: with three tones, triggers 0
                    // to 2 play it as written, 3 to 5 add 12 semitones and 6 starts over. Rests do
                    // not advance the trigger, and a new bar does not reset it.
                    v.frequency = midiToHz(float(base + chord[k % chord.size()] + 12 * int(k / chord.size() % 2)));
                    v.attack = 0.003f;
                    renderVoice(out, v, at, semitones, seed);
                    break;
                }
                case MusicRole::Lead: {
                    // A phrase of two bars, heard twice, then an answer: A A B A over eight bars.
                    static constexpr int kPhrase[] = {0, 0, 1, 0};
                    const uint32_t phrase = uint32_t(kPhrase[(b / 2) % 4]);
                    // Built from the phrase and the place within its two bars, not from the bar
                    // number, so a repeated phrase makes the same picks. Chord tones still follow
                    // the current chord.
                    const uint32_t pick = mix(music.seed + phrase * 977u, uint32_t((b % 2) * 16 + s));
                    static constexpr int kPassing[] = {2, 4, 7, 9, 12, 14};
                    // About one pick in three is a fixed interval over the root, whatever the
                    // chord; the others are chord tones an octave up. Different bits of pick
                    // decide which kind and which tone.
                    const int tone = pick % 3 == 0 ? kPassing[(pick >> 8) % 6] : chord[(pick >> 4) % chord.size()] + 12;
                    v.frequency = midiToHz(float(base + tone));
                    v.attack = 0.01f;
                    v.vibratoRate = 5.5f, v.vibratoDepth = 0.12f;
                    renderVoice(out, v, at, semitones, seed);
                    break;
                }
                case MusicRole::Kick:
                    v.wave = Waveform::Sine;
                    v.frequency = 150, v.frequencyEnd = 42, v.glide = 0.09f;
                    v.attack = 0.002f;
                    // Drums pass 0 semitones, so they keep their pitch when the piece is
                    // transposed.
                    renderVoice(out, v, at, 0, seed);
                    break;
                case MusicRole::Snare: {
                    v.wave = Waveform::Noise;
                    v.filter = {FilterKind::BandPass, 1900, 1400, 0.9f};
                    v.attack = 0.001f;
                    renderVoice(out, v, at, 0, seed);
                    // Copied after the noise is set up, so the tone under it shares its attack,
                    // pan and accent, at half the gain and half the decay.
                    SynthLayer body = v;
                    body.wave = Waveform::Sine, body.filter = {};
                    body.frequency = 190, body.frequencyEnd = 150, body.gain *= 0.5f, body.decay *= 0.5f;
                    renderVoice(out, body, at, 0, seed);
                    break;
                }
                case MusicRole::Hat:
                    v.wave = Waveform::Noise;
                    v.filter = {FilterKind::HighPass, 7500, 0, 0.7f};
                    v.attack = 0.001f;
                    renderVoice(out, v, at, 0, seed);
                    break;
            }
            ++trigger;
        }
    }
}

}  // namespace

std::vector<float> mixVoices(const SoundRecipe& recipe, int sampleRate, float semitones) {
    const auto frames = size_t(std::max(0.0f, recipe.length) * float(sampleRate));
    std::vector<float> samples(frames * 2, 0.0f);
    if (frames == 0) return samples;
    Canvas out{samples, frames, sampleRate, recipe.isMusic};
    if (recipe.isMusic && !recipe.music.chords.empty()) {
        // Rounded to whole bars: 16 s at 120 bpm gives 8. The loop is seamless when the length is
        // a whole number of bars.
        const int bars = std::max(1, int(std::lround(recipe.length / recipe.music.barSeconds())));
        for (const MusicPart& part : recipe.music.parts) renderPart(out, recipe.music, part, bars, semitones);
    }
    // Layers of a music recipe are added on top of the parts, and their tails wrap round too.
    renderLayers(out, recipe, semitones);
    return samples;
}

std::vector<float> synthesize(const SoundRecipe& recipe, int sampleRate, float semitones) {
    std::vector<float> samples = mixVoices(recipe, sampleRate, semitones);
    float peak = 0;
    for (float s : samples) peak = std::max(peak, std::fabs(s));
    // Only ever lowers the level, and by one factor for both channels, so quiet sounds keep their
    // loudness and the stereo balance holds.
    if (peak > kSynthCeiling)
        for (float& s : samples) s *= kSynthCeiling / peak;
    return samples;
}

float runStep(const SoundRecipe& recipe, int replay) {
    if (recipe.runSteps.empty()) return 0;
    // Past the last step the pitch stays there: with steps 0, 2, 4, replay 1 gives 2 and replay 7
    // gives 4.
    return recipe.runSteps[size_t(std::clamp(replay, 0, int(recipe.runSteps.size()) - 1))];
}

}  // namespace engine
