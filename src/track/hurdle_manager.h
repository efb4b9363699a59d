#pragma once
// A group of alternative hurdle layouts: each time the group is shown, one of its children is
// picked at random and shown alone.

#include "platform/engine/component.h"

class HurdleManager : public engine::Cloneable<HurdleManager> {
public:
    // A group that only holds other groups keeps its children as they are.
    bool isParent = false;

    void OnEnable() override;
    void CallStart();
};
