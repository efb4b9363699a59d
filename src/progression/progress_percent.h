#pragma once
// A bar's share as a whole percentage ("40%") on the label it sits on, following the bar as it
// fills.

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/ui/image.h"

class ProgressPercent : public engine::Cloneable<ProgressPercent> {
public:
    engine::Ref<engine::Image> bar;

    void OnEnable() override { Refresh(); }
    void LateUpdate() override { Refresh(); }

private:
    void Refresh();
    int shown_ = -1;
};
