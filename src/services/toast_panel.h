#pragma once
// The toast on screen: the first of the device's toasts (ToastQueue), its message on a dark box,
// fading out in its last moments, then the next one. The box takes the lowest band of the screen
// where it covers nothing the other screens show (a button, a text, an icon, a panel it does not
// lie wholly on), and the bottom when there is none. Toasts take no presses.

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"
#include "platform/engine/render/rect.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"

class ToastPanel : public engine::Cloneable<ToastPanel> {
public:
    engine::Ref<engine::GameObject> Box;
    engine::Ref<engine::Image> Backdrop;
    engine::Ref<engine::Text> Message;
    float fadeSeconds = 0.33f;
    float margin = 8;  // canvas units from the screen's foot and from what the box keeps clear of

    void LateUpdate() override;
    // Puts the box where it covers nothing, for the screen as it is laid out now.
    void Place();

private:
    struct Shown {
        engine::Rect rect;
        bool panel;  // a plain box: the toast may lie wholly on it
    };
    void Gather(engine::GameObject& object, float screenWidth, float screenHeight);

    std::vector<Shown> shown_;
    bool warned_ = false;
};
