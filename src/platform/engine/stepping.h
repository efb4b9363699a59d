#pragma once
// Stepping the runtime with a virtual clock, for tests, benchmarks and scripted runs.

#include <cmath>

#include "platform/engine/runtime.h"

namespace engine {

inline void frames(Runtime& runtime, int count, float dt = 0.02f) {
    for (int i = 0; i < count; ++i) runtime.step(dt);
}

// Steps whole frames of `dt` until `duration` seconds have passed.
inline void seconds(Runtime& runtime, float duration, float dt = 0.02f) {
    frames(runtime, int(std::ceil(double(duration) / double(dt) - 1e-6)), dt);
}

}  // namespace engine
