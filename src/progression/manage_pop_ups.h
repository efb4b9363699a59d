#pragma once
// On a sub-panel of the menu: when the panel closes it asks the menu for a pop-up check.

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "progression/menu_operaions.h"

class ManagePopUps : public engine::Cloneable<ManagePopUps> {
public:
    engine::Ref<MenuOperaions> menuManager;

    void OnDisable() override;
};
