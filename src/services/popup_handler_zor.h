#pragma once
// Asks for a rating on every third start of the handler, until the player has followed it once.

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

class PopupHandler_ZOR : public engine::Cloneable<PopupHandler_ZOR> {
public:
    engine::Ref<engine::GameObject> rateUsPopUp;
    int ratePopupCount = 0;
    bool showingRatePopup = false;

    PopupHandler_ZOR();
    void Start() override;
    void RateUs();
};
