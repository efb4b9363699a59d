#pragma once
// Turns a sound recipe into samples: interleaved stereo floats at the given rate, never louder than
// kSynthCeiling, never longer than the recipe's length. Deterministic: the same recipe gives the
// same samples. Music is rendered as a loop whose end flows into its start.

#include <vector>

#include "platform/engine/audio/sound_recipe.h"

namespace engine {

inline constexpr float kSynthCeiling = 0.7f;  // about -3 dB: room for overlapping effects

std::vector<float> synthesize(const SoundRecipe& recipe, int sampleRate, float semitones = 0);
// The recipe's voices added up as they are described, before synthesize brings a mix that would
// pass kSynthCeiling under it: how loud the description itself makes the sound.
std::vector<float> mixVoices(const SoundRecipe& recipe, int sampleRate, float semitones = 0);

// The pitch step (in semitones) of the n-th replay of a sound within its run window.
float runStep(const SoundRecipe& recipe, int replay);

}  // namespace engine
