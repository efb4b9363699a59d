#pragma once
// The short loading cover shown on the way home from a run: it stays a moment while the track is
// rebuilt, then opens the main menu and lifts.

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"

class MenuOperaions;

class LoadingOverlay : public engine::Cloneable<LoadingOverlay> {
public:
    engine::Ref<MenuOperaions> menu;
    float seconds = 0.6f;

    void OnEnable() override;

private:
    engine::Routine<> Lift();
};
