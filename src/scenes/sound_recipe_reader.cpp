/*
 * Turns the "synth" node of a clip into the recipe the synthesizer plays. readSoundRecipe is the
 * way in: it reads the layers, the music and the run steps, whichever are there, and hands each
 * part to a small reader. Most numbers pass through ranged, which supplies the default and checks
 * the limits in one step. Errors are reported on the node at fault, and no partly read recipe is
 * returned.
 */
#include "scenes/sound_recipe_reader.h"

#include <cmath>
#include <string>

#include "scenes/asset_reader.h"

namespace {

float ranged(const AssetNode& node, std::string_view key, float fallback, float low, float high) {
    const float v = node.floatOr(key, fallback);
    // Written as a negated "inside" test so that a NaN, which fails both comparisons, is refused
    // as well. The fallback goes through the same test, so a default has to lie within its own
    // limits.
    if (!(v >= low && v <= high))
        node[key].fail("expected a value from " + std::to_string(low) + " to " + std::to_string(high));
    return v;
}

// The fallback is a wave name and is matched like one from the file, so it must be one of the five
// below. Nothing is returned after the fail call: it has to end the load, not come back.
engine::Waveform readWave(const AssetNode& node, const char* fallback) {
    const std::string name = node.stringOr("wave", fallback);
    if (name == "sine") return engine::Waveform::Sine;
    if (name == "triangle") return engine::Waveform::Triangle;
    if (name == "square") return engine::Waveform::Square;
    if (name == "saw") return engine::Waveform::Saw;
    if (name == "noise") return engine::Waveform::Noise;
    node["wave"].fail("expected sine, triangle, square, saw or noise");
}

engine::SynthFilter readFilter(const AssetNode& node) {
    engine::SynthFilter f;
    // The type has no default, unlike the numbers below: a filter node must say which kind it is.
    const std::string kind = node["type"].asString();
    if (kind == "lowpass") f.kind = engine::FilterKind::LowPass;
    else if (kind == "highpass") f.kind = engine::FilterKind::HighPass;
    else if (kind == "bandpass") f.kind = engine::FilterKind::BandPass;
    else node["type"].fail("expected lowpass, highpass or bandpass");
    f.cutoff = ranged(node, "cutoff", 1000, 20, 20000);
    f.cutoffEnd = ranged(node, "to", 0, 0, 20000);
    f.resonance = ranged(node, "q", 0.7f, 0.1f, 20);
    return f;
}

engine::SynthLayer readLayer(const AssetNode& node) {
    engine::SynthLayer v;
    v.wave = readWave(node, "sine");
    v.start = ranged(node, "start", 0, 0, 60);
    v.frequency = ranged(node, "freq", 440, 10, 20000);
    v.frequencyEnd = ranged(node, "to", 0, 0, 20000);
    v.glide = ranged(node, "glide", 0, 0, 60);
    v.gain = ranged(node, "gain", 0.3f, 0, 1);
    v.attack = ranged(node, "attack", 0.004f, 0.0005f, 10);
    v.hold = ranged(node, "hold", 0, 0, 60);
    v.decay = ranged(node, "decay", 0.3f, 0.005f, 60);
    v.pan = ranged(node, "pan", 0, -1, 1);
    // Without an "fm" node the layer keeps the values it was built with. The fallbacks here apply
    // once the node is there but leaves a field out; vibrato works the same way.
    if (auto fm = node.find("fm")) {
        v.fmRatio = ranged(*fm, "ratio", 1, 0.01f, 32);
        v.fmIndex = ranged(*fm, "index", 1, 0, 50);
    }
    if (auto vibrato = node.find("vibrato")) {
        v.vibratoRate = ranged(*vibrato, "rate", 5, 0, 40);
        v.vibratoDepth = ranged(*vibrato, "depth", 0.2f, 0, 12);
    }
    if (auto filter = node.find("filter")) v.filter = readFilter(*filter);
    if (auto notes = node.find("notes")) {
        // The notes are taken as they are, without a range check.
        for (size_t i = 0; i < notes->size(); ++i) v.notes.push_back(notes->at(i).asFloat());
        // The step is read from the layer, beside "notes" and not inside it, and is looked at only
        // when there are notes.
        v.noteStep = ranged(node, "step", 0.1f, 0.005f, 10);
    }
    return v;
}

engine::MusicRole readRole(const AssetNode& node) {
    const std::string role = node["role"].asString();
    static constexpr std::pair<const char*, engine::MusicRole> kRoles[] = {
        {"bass", engine::MusicRole::Bass}, {"pad", engine::MusicRole::Pad},     {"arp", engine::MusicRole::Arp},
        {"lead", engine::MusicRole::Lead}, {"kick", engine::MusicRole::Kick},   {"snare", engine::MusicRole::Snare},
        {"hat", engine::MusicRole::Hat}};
    for (const auto& [name, value] : kRoles)
        if (role == name) return value;
    node["role"].fail("expected bass, pad, arp, lead, kick, snare or hat");
}

engine::MusicRecipe readMusic(const AssetNode& node, float length) {
    engine::MusicRecipe m;
    m.bpm = ranged(node, "bpm", 120, 40, 240);
    // A fraction is cut off after the range check: 57.9 becomes 57. The octave of a part is read
    // the same way.
    m.root = int(ranged(node, "root", 57, 24, 96));
    m.seed = uint32_t(node.intOr("seed", 1));
    const float bars = length / m.barSeconds();
    // The loop must hold a whole number of bars or it would restart in the middle of one. With
    // bars of 2 s, a 16 s clip gives 8 and passes, while 15 s gives 7.5 and stops. The small
    // tolerance absorbs float rounding; the second test refuses a clip of length 0, whose 0 bars
    // would count as whole.
    if (std::fabs(bars - std::round(bars)) > 1e-3f || bars < 1)
        node["bpm"].fail("expected a tempo whose bars fill the clip's " + std::to_string(length) + " s exactly");
    const AssetNode chords = node["chords"];
    for (size_t c = 0; c < chords.size(); ++c) {
        const AssetNode chord = chords.at(c);
        std::vector<int> tones;
        for (size_t t = 0; t < chord.size(); ++t) tones.push_back(chord.at(t).asInt());
        // An empty chord is refused here, and an empty list of chords after the loop, so a recipe
        // that gets through has a tone to play in every chord.
        if (tones.empty()) chord.fail("expected at least one tone");
        m.chords.push_back(std::move(tones));
    }
    if (m.chords.empty()) chords.fail("expected at least one chord");
    const AssetNode parts = node["parts"];
    for (size_t p = 0; p < parts.size(); ++p) {
        const AssetNode part = parts.at(p);
        engine::MusicPart mp;
        mp.role = readRole(part);
        mp.wave = readWave(part, "triangle");
        mp.gain = ranged(part, "gain", 0.2f, 0, 1);
        mp.pattern = part["pattern"].asString();
        if (mp.pattern.empty()) part["pattern"].fail("expected at least one step");
        mp.octave = int(ranged(part, "octave", 0, -4, 4));
        mp.decay = ranged(part, "decay", 0.25f, 0.005f, 20);
        mp.cutoff = ranged(part, "cutoff", 0, 0, 20000);
        mp.pan = ranged(part, "pan", 0, -1, 1);
        m.parts.push_back(std::move(mp));
    }
    return m;
}

}  // namespace

engine::SoundRecipe readSoundRecipe(const AssetNode& synth, float length) {
    engine::SoundRecipe recipe;
    recipe.length = length;
    if (auto layers = synth.find("layers"))
        for (size_t i = 0; i < layers->size(); ++i) recipe.layers.push_back(readLayer(layers->at(i)));
    if (auto music = synth.find("music")) {
        recipe.isMusic = true;
        recipe.music = readMusic(*music, length);
    }
    if (auto run = synth.find("run")) {
        recipe.runWindow = ranged(*run, "window", 0.3f, 0.01f, 5);
        const AssetNode steps = (*run)["steps"];
        for (size_t i = 0; i < steps.size(); ++i) recipe.runSteps.push_back(steps.at(i).asFloat());
    }
    // Run steps alone do not make a sound. An empty "layers" list counts as no layers, while a
    // "music" node is enough by itself.
    if (recipe.layers.empty() && !recipe.isMusic) synth.fail("expected layers or music");
    return recipe;
}
