#pragma once
// A few seconds of a tiny scene on the headless runtime, printing what ran. `make play` runs
// this until the game's scenes exist.

int runSmokeDemo(float seconds);
