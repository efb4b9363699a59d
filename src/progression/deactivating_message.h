#pragma once
// Closes a message box with a sound.

#include "platform/engine/component.h"

class DeactivatingMessage : public engine::Cloneable<DeactivatingMessage> {
public:
    void DeactiveBox();
    void PlayAudioShow();
};
