/*
 * Makes the video button interactable on every enable, so a press that disabled it earlier does
 * not carry over, and writes the shortfall text when an owner asks for it.
 */
#include "progression/dont_have_coins.h"

#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "progression/panel_tools.h"

void DontHaveCoins::OnEnable() {
    if (rewarded)
        rewarded->setInteractable(true);
    else
        engine::log("Not-enough-coins panel has no video button");
}

void DontHaveCoins::ShowMissing(int amount, std::string_view unit) {
    if (!missingText) return;
    missingText->text = "You need " + std::to_string(amount) + " more " + CountedName(amount, unit);
}

// A null panel, or one without this component, is skipped silently.
void DontHaveCoins::ShowMissingOn(engine::GameObject* panel, int amount, std::string_view unit) {
    if (!panel) return;
    if (auto* own = panel->getComponent<DontHaveCoins>()) own->ShowMissing(amount, unit);
}
