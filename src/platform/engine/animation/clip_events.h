#pragma once
// Delivers the events of a clip that the playhead passed in a frame to the animated object.

#include "platform/engine/animation/animation_clip.h"

namespace engine {

class GameObject;

// Sends each event passed between `from` and `to` (running time) as a message by name to the
// object's components; an event nobody handles is logged.
void fireClipEvents(GameObject& target, const AnimationClip& clip, float from, float to, WrapMode mode,
                    bool includeFrom);

}  // namespace engine
