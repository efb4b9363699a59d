#pragma once
// A panel slot kept in the scene for later use: it takes itself out of the scene when it starts.

#include "platform/engine/component.h"

class LoadScreenWithNativeAd_ZOR : public engine::Cloneable<LoadScreenWithNativeAd_ZOR> {
public:
    void Start() override;
};
