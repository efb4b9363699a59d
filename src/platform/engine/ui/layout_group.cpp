/*
 * Links a layout group to the RectTransform on its own object at Awake, logging when there is none
 * to link to.
 */
#include "platform/engine/ui/layout_group.h"

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/ui/rect_transform.h"

namespace engine {

void LayoutGroup::Awake() {
    if (auto* rect = gameObject().getComponent<RectTransform>())
        rect->layoutGroup = this;
    else
        log("Layout group on '", gameObject().name(), "' has no RectTransform: it arranges nothing");
}

}  // namespace engine
