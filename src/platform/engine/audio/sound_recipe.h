#pragma once
// How a sound is made when it has no file: layers of oscillators or noise with an envelope, a pitch
// glide, an optional filter sweep and FM, or a looping piece of music built from a chord progression
// and step patterns. The content files describe these; the synthesizer turns them into samples.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

enum class Waveform { Sine, Triangle, Square, Saw, Noise };
enum class FilterKind { None, LowPass, HighPass, BandPass };

struct SynthFilter {
    FilterKind kind = FilterKind::None;
    float cutoff = 1000;     // Hz at the start of the layer
    float cutoffEnd = 0;     // Hz at its end (0: no sweep)
    float resonance = 0.7f;  // Q
};

// One voice of an effect. With `notes`, the voice sounds once per entry, `noteStep` seconds apart,
// transposed by that many semitones: an arpeggio or a jingle from one line of content.
struct SynthLayer {
    Waveform wave = Waveform::Sine;
    float start = 0;      // seconds into the sound
    float frequency = 440;
    float frequencyEnd = 0;  // glide target in Hz (0: no glide), reached over `glide` seconds
    float glide = 0;         // 0: over the whole voice
    float gain = 0.3f;
    float attack = 0.004f;
    float hold = 0;
    float decay = 0.3f;  // seconds from the end of the hold to silence (exponential)
    float pan = 0;       // -1 left … 1 right
    float fmRatio = 0;   // a sine modulator at frequency × ratio …
    float fmIndex = 0;   // … of this depth, fading with the envelope: bells and chimes
    float vibratoRate = 0;
    float vibratoDepth = 0;  // semitones
    SynthFilter filter;
    std::vector<float> notes;
    float noteStep = 0.1f;

    float voiceLength() const { return attack + hold + decay; }
};

// A part of a music loop. The pattern has one character per sixteenth of a bar: 'x' sounds,
// 'o' sounds softly, anything else rests; it repeats every bar.
enum class MusicRole { Bass, Pad, Arp, Lead, Kick, Snare, Hat };

struct MusicPart {
    MusicRole role = MusicRole::Bass;
    Waveform wave = Waveform::Triangle;
    float gain = 0.2f;
    std::string pattern = "x...x...x...x...";
    int octave = 0;      // added to the piece's root, in octaves
    float decay = 0.25f;
    float cutoff = 0;    // low-pass in Hz (0: none)
    float pan = 0;
};

struct MusicRecipe {
    float bpm = 120;
    int root = 57;  // MIDI note of the key (57: A3)
    std::vector<std::vector<int>> chords;  // one chord a bar, semitones over the root, cycling
    std::vector<MusicPart> parts;
    uint32_t seed = 1;  // the lead's melody

    float barSeconds() const { return 240.0f / bpm; }
};

struct SoundRecipe {
    float length = 0.3f;  // seconds: nothing sounds past it
    std::vector<SynthLayer> layers;
    bool isMusic = false;
    MusicRecipe music;  // when isMusic: the piece loops seamlessly over `length`
    // Replayed within `runWindow` seconds, the sound climbs one step of `runSteps` (semitones):
    // a line of coins rises in pitch.
    float runWindow = 0;
    std::vector<float> runSteps;
};

}  // namespace engine
