#pragma once
// One terrain patch of the track: its length and the children that hold its hurdles, its
// collectibles and the filler shown once the hurdles are cleared after a continue.

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"

class PatchDetailing : public engine::Cloneable<PatchDetailing> {
public:
    std::string PatchCode = "001";
    float PatchLength = 190;
    engine::Ref<engine::GameObject> Hurdles;
    engine::Ref<engine::GameObject> CoinsData;
    engine::Ref<engine::GameObject> MissingWoods;
    bool isMissingWoods = false;

    // Arms the patch for a new pass: hurdles and collectibles shown (hidden on the tutorial),
    // filler hidden.
    void CallStart();
    void HurdlesStatus(bool flag);
    void CoinsStatus(bool flag);
};
