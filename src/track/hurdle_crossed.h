#pragma once
// A trigger after a tutorial obstacle: counts the step once; the final one ends the tutorial.

#include <functional>

#include "platform/engine/component.h"
#include "platform/engine/event.h"

class HurdleCrossed : public engine::Cloneable<HurdleCrossed> {
public:
    using TutorialEnded = std::function<void()>;
    static inline engine::Event<> OnTutorialEnded;

    bool CounterUpdated = false;
    bool IsFinal = false;

    void OnTriggerEnter(engine::Collider& other) override;
};
