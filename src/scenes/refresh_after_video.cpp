/*
 * Runs the stored refresh callback when the VideoWatches message arrives, or logs the object's
 * name if none was set.
 */
#include "scenes/refresh_after_video.h"

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"

RefreshAfterVideo::RefreshAfterVideo() { method<&RefreshAfterVideo::VideoWatches>("VideoWatches"); }

void RefreshAfterVideo::VideoWatches() {
    if (refresh)
        refresh();
    else
        engine::log("RefreshAfterVideo on '", gameObject().name(), "' has nothing to refresh");
}
