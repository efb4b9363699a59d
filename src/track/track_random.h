#pragma once
// The track's own random streams. Each follows the seed and its own draws only, so what else draws
// numbers (sounds, animations, the world bend, the goals) does not move the track a seed gives.

#include "platform/engine/random.h"
#include "platform/engine/random_streams.h"
#include "platform/engine/runtime.h"

// The layout: which variant of a patch's hurdles shows, where the sets change, where apples and
// carrots lie. Drawn as patches are laid out, whatever the runner does.
inline engine::Random& trackRandom(engine::Runtime& runtime) {
    return runtime.system<engine::RandomStreams>().stream("track");
}

// Whether and when a collapsing road drops: drawn as the runner steps on one, so the lane a player
// runs in moves these draws only, never the layout ahead.
inline engine::Random& roadDropRandom(engine::Runtime& runtime) {
    return runtime.system<engine::RandomStreams>().stream("road drops");
}
