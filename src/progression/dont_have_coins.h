#pragma once
// The not-enough-coins panel: re-arms its rewarded-video button each time it opens, and says how
// much the player is short of.

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/text.h"

#include <string_view>

class DontHaveCoins : public engine::Cloneable<DontHaveCoins> {
public:
    engine::Ref<engine::Button> rewarded;
    engine::Ref<engine::Text> missingText;

    // "You need 150 more coins" ("1 more coin"); `unit` is the currency's name for one.
    void ShowMissing(int amount, std::string_view unit);
    // The same on the panel's own component, for an owner that holds only the panel.
    static void ShowMissingOn(engine::GameObject* panel, int amount, std::string_view unit);

    void OnEnable() override;
};
