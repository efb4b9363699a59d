#pragma once
// The tutorial's announcement on the run screen: which move the next obstacle asks for, as a
// swipe and, where there are keys, as a key, with a hand arrow pointing the way. Shown while the
// tutorial is unfinished.

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"
#include "platform/engine/ui/text.h"

class TutorialPrompt : public engine::Cloneable<TutorialPrompt> {
public:
    engine::Ref<engine::GameObject> Panel;
    engine::Ref<engine::Text> Message;
    engine::Ref<engine::Text> Hand;

    void OnEnable() override;
    void Update() override;

private:
    void Show(int step);
    int shownStep = -2;  // none yet
};
