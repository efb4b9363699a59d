/*
 * Each disabling clears the menu's NoPopup and, while the menu is active, starts its delayed
 * pop-up check.
 */
#include "progression/manage_pop_ups.h"

void ManagePopUps::OnDisable() {
    if (menuManager) menuManager->ShowRendomPopUps();
}
