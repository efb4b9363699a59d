#pragma once
// A panel slot kept in the scene for later use: it takes itself out of the scene when it starts.

#include "platform/engine/component.h"

class MoreGamesForCrossPromo_ZOR : public engine::Cloneable<MoreGamesForCrossPromo_ZOR> {
public:
    void Start() override;
};
