#pragma once
// The ear of the scene (on the main camera). Its volume (0..1) and pause are global: they apply
// to every source of the runtime, through the audio system. The static calls act on
// Runtime::current() and log when there is none.

#include "platform/engine/component.h"

namespace engine {

class AudioListener : public Cloneable<AudioListener> {
public:
    static float volume();
    static void setVolume(float volume);
    static bool pause();
    static void setPause(bool paused);
};

}  // namespace engine
