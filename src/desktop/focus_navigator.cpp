/*
 * Chooses focus by asking the same hit test a click uses: a button counts only if it can be
 * pressed and a click on its centre finds that very button, so covered ones drop out. move() and
 * next() rebuild the list on each call, because menus change between key presses. The focus is
 * checked again whenever it is read, and press() goes through that check.
 */
#include "desktop/focus_navigator.h"

#include <algorithm>
#include <limits>

#include "platform/engine/ui/press_button.h"
#include "platform/engine/ui/rect_transform.h"

namespace desktop {

engine::vec2 buttonCentre(const engine::Button& button) {
    auto* rect = button.gameObject().getComponent<engine::RectTransform>();
    if (!rect) return engine::vec2(0);
    const engine::Rect r = rect->screenRect();
    return r.min() + r.size() * 0.5f;
}

const std::vector<engine::Button*>& FocusNavigator::reachable() {
    all_.clear();
    reachable_.clear();
    runtime_.findObjectsOfType(all_);
    for (engine::Button* b : all_)
        if (b->canBePressed() && engine::buttonAt(runtime_, buttonCentre(*b)) == b) reachable_.push_back(b);
    // Reading order: rows from the top (screen y grows upward), then left to right.
    std::sort(reachable_.begin(), reachable_.end(), [](engine::Button* a, engine::Button* b) {
        const engine::vec2 pa = buttonCentre(*a), pb = buttonCentre(*b);
        // Centres up to 8 apart in height count as one row: at y 300 and 306 the left one comes
        // first.
        if (std::abs(pa.y - pb.y) > 8) return pa.y > pb.y;
        return pa.x < pb.x;
    });
    return reachable_;
}

const engine::Button* FocusNavigator::focused() {
    engine::Button* b = focused_.get();
    if (!b) return nullptr;
    if (!b->canBePressed() || engine::buttonAt(runtime_, buttonCentre(*b)) != b) {
        focused_.reset();
        return nullptr;
    }
    return b;
}

void FocusNavigator::move(engine::vec2 direction) {
    const auto& buttons = reachable();
    if (buttons.empty()) return;
    const engine::Button* from = focused();
    // With no valid focus the direction is ignored and the first button in reading order is taken.
    if (!from) {
        focused_ = buttons.front();
        return;
    }
    const engine::vec2 origin = buttonCentre(*from);
    engine::Button* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (engine::Button* b : buttons) {
        if (b == from) continue;
        const engine::vec2 d = buttonCentre(*b) - origin;
        const float along = glm::dot(d, direction);
        // Skips buttons behind or level with the current one. If none lies ahead, the focus stays
        // put.
        if (along <= 1) continue;
        // Nearest ahead, with sideways distance counting double.
        const float across = std::abs(glm::dot(d, engine::vec2(-direction.y, direction.x)));
        // Going right, a button 100 ahead and 10 aside scores 120 and beats one 60 ahead and 40
        // aside, which scores 140.
        const float score = along + 2 * across;
        if (score < bestScore) bestScore = score, best = b;
    }
    if (best) focused_ = best;
}

void FocusNavigator::next(bool backwards) {
    const auto& buttons = reachable();
    if (buttons.empty()) return;
    const engine::Button* from = focused();
    auto it = std::find(buttons.begin(), buttons.end(), from);
    // Also the case without a focus, as the list holds no null.
    if (it == buttons.end()) {
        focused_ = backwards ? buttons.back() : buttons.front();
        return;
    }
    const size_t i = size_t(it - buttons.begin());
    const size_t n = buttons.size();
    // Wraps at both ends; adding n first keeps the unsigned index from going below zero: with 3
    // buttons, back from 0 gives (0 + 3 - 1) % 3 = 2.
    focused_ = buttons[backwards ? (i + n - 1) % n : (i + 1) % n];
}

bool FocusNavigator::press() {
    const engine::Button* b = focused();
    if (!b) return false;
    return engine::pressAt(runtime_, buttonCentre(*b));
}

}  // namespace desktop
