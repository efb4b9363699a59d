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
    if (shown->activeSelf() != (ad != nullptr)) shown->setActive(ad != nullptr);
    if (!ad) return;
    if (engine::Text* t = title.get()) {
        t->text = networkName(ad->network);
        t->text += ad->kind == AdKind::Rewarded ? " rewarded video" : " advertisement";
    }
    if (engine::Text* c = countdown.get()) c->text = std::to_string(int(std::ceil(ad->remaining)));
}

void AdPanel::Close() { SimulatedAds::of(runtime()).closeShowing(); }

namespace {

engine::GameObject& element(engine::Runtime& runtime, const char* name, engine::Transform& parent,
                            engine::vec2 anchorMin, engine::vec2 anchorMax) {
    auto& object = runtime.createObject(name, &parent);
    auto& rect = object.addComponent<engine::RectTransform>();
    rect.anchorMin = anchorMin;
    rect.anchorMax = anchorMax;
    rect.sizeDelta = {0, 0};
    return object;
}

engine::Text& label(engine::GameObject& object, int size) {
    auto& text = object.addComponent<engine::Text>();
    text.fontSize = size;
    text.alignment = engine::TextAnchor::MiddleCenter;
    text.color = engine::Color(1, 1, 1, 1);
    text.raycastTarget = false;
    return text;
}

}  // namespace

AdPanel& makeAdPanel(engine::Runtime& runtime) {
    if (auto* existing = runtime.findObjectOfType<AdPanel>(true)) return *existing;
    runtime.beginCreationBatch();
    auto& root = runtime.createObject("AdvertisementCanvas");
    runtime.dontDestroyOnLoad(root);
    auto& canvas = root.addComponent<engine::Canvas>();
    canvas.sortingOrder = 10000;
    root.addComponent<engine::RectTransform>();
    auto& screen = element(runtime, "Advertisement", root.transform(), {0, 0}, {1, 1});
    screen.addComponent<engine::Image>().color = engine::Color(0.08f, 0.05f, 0.15f, 1);  // takes every press
    auto& title = label(element(runtime, "Network", screen.transform(), {0.1f, 0.55f}, {0.9f, 0.75f}), 40);
    auto& countdown = label(element(runtime, "Countdown", screen.transform(), {0.4f, 0.35f}, {0.6f, 0.5f}), 56);
    auto& close = element(runtime, "Close", screen.transform(), {0.85f, 0.88f}, {0.97f, 0.97f});
    close.addComponent<engine::Image>().color = engine::Color(0.9f, 0.9f, 0.9f, 1);
    auto& cross = label(element(runtime, "X", close.transform(), {0, 0}, {1, 1}), 32);
    cross.text = "X";
    cross.color = engine::Color(0.1f, 0.1f, 0.1f, 1);
    auto& panel = root.addComponent<AdPanel>();
    panel.panel = &screen;
    panel.title = &title;
    panel.countdown = &countdown;
    close.addComponent<engine::Button>().onClick.addListener([ref = engine::Ref<AdPanel>(&panel)] {
        if (ref) ref->Close();
    });
    screen.setActive(false);
    runtime.endCreationBatch();
    return panel;
}

}  // namespace platform::ads
