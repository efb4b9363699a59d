#pragma once
// A few seconds of a tiny scene on the headless runtime, printing what ran. `make play` runs
// this until the game's scenes exist.

namespace engine {
class Runtime;
}

int runSmokeDemo(engine::Runtime& runtime, float seconds);
