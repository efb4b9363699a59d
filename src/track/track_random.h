#pragma once
// The track's own random stream: which variant of a patch's hurdles shows, where the sets change,
// where apples and carrots lie and when a road section drops. It follows the seed and the track's
// own draws only, so what else draws numbers (sounds, animations, the world bend, the goals) does
// not move the layout a seed gives.

#include "platform/engine/random.h"
#include "platform/engine/random_streams.h"
#include "platform/engine/runtime.h"

inline engine::Random& trackRandom(engine::Runtime& runtime) {
    return runtime.system<engine::RandomStreams>().stream("track");
}
