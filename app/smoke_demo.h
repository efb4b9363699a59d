#pragma once
// A tiny scene that shows the runtime at work until the game's scenes exist: two spinning
// shapes on a ground under a camera, a label counting the ticks of a timed routine, a delayed
// call, an event and a message, all reported in the log.

namespace engine {
class Runtime;
}

void buildSmokeDemo(engine::Runtime& runtime);
