/*
 * Turns a press and its release into one step of the carousel, judged on the release by the
 * straight line between the two points.
 */
#include "progression/carousel_swipe.h"

#include <cmath>

#include "platform/engine/log.h"
#include "platform/engine/runtime.h"
#include "progression/character_selection.h"

void CarouselSwipe::Update() {
    const engine::Input& input = runtime().input();
    if (input.pointerPressedThisFrame()) {
        start_ = input.mousePosition();
        tracking_ = true;
    }
    if (!tracking_ || !input.pointerReleasedThisFrame()) return;
    tracking_ = false;
    const engine::vec2 travel = input.mousePosition() - start_;
    // On a screen 1000 wide the pointer has to travel at least 80 sideways.
    const float least = kSwipeShare * float(runtime().screen().width);
    // Mostly upright moves are dropped too: 100 across needs 50 or less up or down.
    if (std::abs(travel.x) < least || std::abs(travel.x) < 2 * std::abs(travel.y)) return;
    CharacterSelection* shown = selection.get();
    if (!shown) {
        engine::log("Carousel swipe has no selection to browse");
        return;
    }
    // The arrows say where the carousel can go: one at an end cannot be pressed.
    const engine::Ref<engine::Button>& arrow = travel.x < 0 ? shown->right : shown->left;
    if (!arrow || !arrow->canBePressed()) return;
    travel.x < 0 ? shown->Right() : shown->Left();
}
