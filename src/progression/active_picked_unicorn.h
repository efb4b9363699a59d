#pragma once
// Dresses a material in the look of the unicorn the player rides, each time its object shows and
// whenever the player picks another unicorn to ride.

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/texture_2d.h"

class ActivePickedUnicorn : public engine::Cloneable<ActivePickedUnicorn> {
public:
    engine::MaterialHandle UnicornMat;
    std::vector<engine::TextureHandle> textures;

    void OnEnable() override;

    void UpdatUnicorn();
    // The ridden unicorn changed: every dresser in the scene dresses again at once.
    static void RiddenChanged(engine::Runtime& runtime);
};
