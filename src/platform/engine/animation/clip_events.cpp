/*
 * Finds the clip events crossed between two running times and sends each to the target by its
 * function name, logging those for which sendMessage() counts no receiver.
 */
#include "platform/engine/animation/clip_events.h"

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/runtime.h"

namespace engine {

void fireClipEvents(GameObject& target, const AnimationClip& clip, float from, float to, WrapMode mode,
                    bool includeFrom) {
    clip.forEachEventCrossed(from, to, mode, includeFrom, [&](const ClipEvent& e) {
        if (target.runtime().sendMessage(target, e.function) == 0)
            log("Animation event '", e.function, "' of clip '", clip.name(), "' on '", target.name(),
                "' has no receiver");
    });
}

}  // namespace engine
