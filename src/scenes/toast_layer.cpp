#include "scenes/toast_layer.h"

#include "platform/engine/ui/image.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/text.h"
#include "services/toast_panel.h"

namespace {
// Over the ads' canvas: a toast tells why an ad did not come.
constexpr int kToastsOrder = 20000;
}  // namespace

void buildToastLayer(SceneKit& kit) {
    engine::GameObject& canvas = kit.canvas("Toasts", kToastsOrder);
    // Low on the screen, clear of the buttons of the screens under it.
    engine::GameObject& box = kit.panel("Toast", canvas, {0, 0}, {400, 44}, {0.1f, 0.1f, 0.12f, 0.85f}, false);
    auto* rect = box.getComponent<engine::RectTransform>();
    rect->anchorMin = rect->anchorMax = rect->pivot = {0.5f, 0};
    rect->setAnchoredPosition({0, 8});
    auto& backdrop = *box.getComponent<engine::Image>();
    backdrop.raycastTarget = false;
    engine::Text& message = kit.label("Message", box, "", {0, 0}, {388, 40}, 16);
    message.raycastTarget = false;
    auto& panel = canvas.addComponent<ToastPanel>();
    panel.Box = &box;
    panel.Backdrop = &backdrop;
    panel.Message = &message;
}
