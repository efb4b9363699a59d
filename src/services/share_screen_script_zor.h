#pragma once
// The share button: a screenshot of the screen as it is, shared.

#include "platform/engine/component.h"

class ShareScreenScript_ZOR : public engine::Cloneable<ShareScreenScript_ZOR> {
public:
    ShareScreenScript_ZOR();
    void ShareScreenShot();
};
