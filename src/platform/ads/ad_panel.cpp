/*
 * Builds the advertisement screen out of UI objects and keeps it in step with the simulated
 * networks. Each Update asks SimulatedAds which ad is showing, shows or hides the screen to match
 * and rewrites its texts; the panel keeps no ad state of its own. The close button goes the other
 * way, through Close() to SimulatedAds, and the next Update then hides the screen. The component
 * sits on the canvas root, while the part it switches off is a child.
 */
#include "platform/ads/ad_panel.h"

#include <cmath>

#include "platform/ads/simulated_ads.h"
#include "platform/engine/runtime.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/rect_transform.h"

namespace platform::ads {

void AdPanel::Update() {
    const ShowingAd* ad = SimulatedAds::of(runtime()).showing();
    engine::GameObject* shown = panel.get();
    if (!shown) return;
    // setActive is called only when the state really changes, not on each frame.
    if (shown->activeSelf() != (ad != nullptr)) shown->setActive(ad != nullptr);
    if (!ad) return;
    if (engine::Text* t = title.get()) {
        t->text = networkName(ad->network);
        t->text += ad->kind == AdKind::Rewarded ? " rewarded video" : " advertisement";
    }
    // Rounded up, so 4.2 seconds left reads 5, and 0 appears only once the time has run out.
    if (engine::Text* c = countdown.get()) c->text = std::to_string(int(std::ceil(ad->remaining)));
    // What the countdown counts down to.
    if (engine::Text* c = countdownCaption.get())
        c->text = ad->kind == AdKind::Rewarded ? "Your reward in" : "The ad ends in";
}

// Does nothing when no ad is showing. Whether the ad counts as watched or skipped is decided in
// closeShowing from the time left.
void AdPanel::Close() { SimulatedAds::of(runtime()).closeShowing(); }

namespace {

// An element of `size` (reference units) hung from `anchor` of its parent, `offset` away.
engine::GameObject& element(engine::Runtime& runtime, const char* name, engine::Transform& parent,
                            engine::vec2 anchor, engine::vec2 size, engine::vec2 offset = {0, 0}) {
    auto& object = runtime.createObject(name, &parent);
    auto& rect = object.addComponent<engine::RectTransform>();
    // Anchors and pivot share one point, so the offset runs from that point of the parent to the
    // same point of the element. With {1, 1} and {-16, -16} the close box's top right corner lies
    // 16 units inside the screen's.
    rect.anchorMin = rect.anchorMax = rect.pivot = anchor;
    rect.sizeDelta = size;
    rect.setAnchoredPosition(offset);
    return object;
}

engine::Text& label(engine::GameObject& object, int size) {
    auto& text = object.addComponent<engine::Text>();
    text.fontSize = size;
    text.alignment = engine::TextAnchor::MiddleCenter;
    text.color = engine::Color(1, 1, 1, 1);
    // Labels let presses through, so the cross drawn over the close box does not take the press
    // from the button beneath it.
    text.raycastTarget = false;
    return text;
}

}  // namespace

AdPanel& makeAdPanel(engine::Runtime& runtime) {
    // A panel already in the runtime is handed back, so calling this again adds no second canvas.
    // It returns before the creation batch is begun, which keeps begin and end paired.
    if (auto* existing = runtime.findObjectOfType<AdPanel>(true)) return *existing;
    runtime.beginCreationBatch();
    auto& root = runtime.createObject("AdvertisementCanvas");
    runtime.dontDestroyOnLoad(root);
    auto& canvas = root.addComponent<engine::Canvas>();
    // Far above ordinary sorting orders, so the ad covers the game's own canvases.
    canvas.sortingOrder = 10000;
    // Text keeps its size against the shorter way of the screen: a wide window gets more room
    // around the same title, never a bigger one.
    canvas.screenMatchMode = engine::ScreenMatchMode::Expand;
    root.addComponent<engine::RectTransform>();
    auto& screen = runtime.createObject("Advertisement", &root.transform());
    screen.addComponent<engine::RectTransform>().stretchToParent();
    screen.addComponent<engine::Image>().color = engine::Color(0.08f, 0.05f, 0.15f, 1);  // takes every press
    auto& title = label(element(runtime, "Network", screen.transform(), {0.5f, 0.5f}, {440, 120}, {0, 110}), 36);
    auto& caption = label(element(runtime, "CountdownCaption", screen.transform(), {0.5f, 0.5f}, {300, 36}, {0, 28}), 22);
    auto& countdown = label(element(runtime, "Countdown", screen.transform(), {0.5f, 0.5f}, {200, 90}, {0, -40}), 56);
    // The close box keeps to the top right corner whatever the window's shape.
    auto& close = element(runtime, "Close", screen.transform(), {1, 1}, {64, 64}, {-16, -16});
    close.addComponent<engine::Image>().color = engine::Color(0.9f, 0.9f, 0.9f, 1);
    auto& crossObject = runtime.createObject("X", &close.transform());
    crossObject.addComponent<engine::RectTransform>().stretchToParent();
    auto& cross = label(crossObject, 32);
    cross.text = "X";
    cross.color = engine::Color(0.1f, 0.1f, 0.1f, 1);
    auto& panel = root.addComponent<AdPanel>();
    panel.panel = &screen;
    panel.title = &title;
    panel.countdown = &countdown;
    panel.countdownCaption = &caption;
    // The listener holds a Ref and tests it, so a press does nothing once the panel is gone.
    close.addComponent<engine::Button>().onClick.addListener(
        [ref = engine::Ref<AdPanel>(&panel)] {
            if (ref) ref->Close();
        },
        {&panel, "Close"});
    // Starts hidden; the first Update that finds an ad showing turns it on.
    screen.setActive(false);
    runtime.endCreationBatch();
    return panel;
}

}  // namespace platform::ads
