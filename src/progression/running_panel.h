#pragma once
// Open and close animation triggers of a panel. A panel that starts open plays its opening and
// removes itself once it has run.

#include "platform/engine/component.h"

class RunningPanel : public engine::Cloneable<RunningPanel> {
public:
    bool startOpen = true;
    float timeRun = 0.4f;

    void Awake() override;

    void CallOpen();
    void CallClose();
};
