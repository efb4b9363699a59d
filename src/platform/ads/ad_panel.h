#pragma once
// The full-screen advertisement panel the simulated networks show: the network's name, a
// countdown with what it counts down to, and a close button. Closing before the countdown ends skips a rewarded video.
//
// makeAdPanel builds it once per runtime (kept across scene loads); its component follows the
// ad on screen each frame, so a window draws it like any other UI.

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/text.h"

namespace platform::ads {

class AdPanel : public engine::Cloneable<AdPanel> {
public:
    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Text> countdown;
    engine::Ref<engine::Text> countdownCaption;

    void Update() override;
    void Close();
};

// The panel of `runtime`'s simulated networks; made on the first call.
AdPanel& makeAdPanel(engine::Runtime& runtime);

}  // namespace platform::ads
