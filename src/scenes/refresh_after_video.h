#pragma once
// Sits next to a rewarded-video button whose reward goes straight into the stored balances: once
// the video was watched, the panel around it shows the new balance.

#include <functional>

#include "platform/engine/component.h"

class RefreshAfterVideo : public engine::Cloneable<RefreshAfterVideo> {
public:
    RefreshAfterVideo();

    std::function<void()> refresh;

    // Reply of the video mediation, by message, after the button paid.
    void VideoWatches();
};
