#pragma once
// Remembers where its object was left on screen and puts it back there when shown again.

#include "platform/engine/component.h"

class SetLastPosition : public engine::Cloneable<SetLastPosition> {
public:
    int ItemID = 1;

    void OnEnable() override;
    void OnDisable() override;
};
