#pragma once
// A warning arrow shown for a moment when the runner passes its trigger volume.

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"

class ArrowsOperations : public engine::Cloneable<ArrowsOperations> {
public:
    engine::Ref<engine::GameObject> Arrow;
    // Set while the arrow shows and for a while after, so a second pass does not show it again.
    bool ignoreTag = false;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnDisable() override;
    engine::Routine<> Hide(engine::Ref<engine::GameObject> obj);
};
