#pragma once
// What the game keeps in statics for the life of its process (the run state, flags shown once
// per app run, counters of the ad layer, the promotion's lists), back to how a fresh process
// starts it. Called before the game boots, so a restart inside one process is a fresh start.

void ResetProcessState();
