#pragma once
// Reads the recipe of a synthesized sound from the sound table (`"synth"` of a clip). A value out
// of its range stops the load with a line naming the file and the field, like every content error.

#include "platform/engine/audio/sound_recipe.h"

class AssetNode;

// `length` is the clip's length; a music loop must fill it with whole bars.
engine::SoundRecipe readSoundRecipe(const AssetNode& synth, float length);
