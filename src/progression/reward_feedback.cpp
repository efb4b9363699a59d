/*
 * Animates balance changes with a fixed pool of icons and labels, where an active object means a
 * busy piece. OnEnable sizes the flight and rise records to the pools and listens for button
 * presses, which give Source its starting point. Celebrate claims free pieces and fills the record
 * with the same index; LateUpdate moves them and deactivates each one when its time is up or its
 * balance leaves the hierarchy, which returns it to the pool. Positions are screen pixels, so
 * canvas distances are multiplied by Scale.
 */
#include "progression/reward_feedback.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/runtime.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/ui_system.h"

namespace {

constexpr float kPi = 3.14159265f;
// An amount appears this far under its number (canvas units), in the gap between a balance row
// and the title under it, and rises a little as it fades.
constexpr float kBelow = 46;
constexpr float kRise = 12;

// Without a RectTransform the object's own position is taken as the screen point.
engine::vec2 CentreOf(const engine::GameObject& object) {
    const auto* rect = object.getComponent<engine::RectTransform>();
    return rect ? rect->screenRect().center() : engine::vec2(object.transform().position());
}

void Place(engine::GameObject& piece, engine::vec2 screen, float scale) {
    piece.transform().setPosition(engine::vec3(screen, 0));
    piece.transform().setLocalScale(engine::vec3(scale, scale, 1));
}

// Whether a full-screen panel drawn after `balance` (the canvas draws in tree order) hides it; a
// pop-up's dimming leaves it in sight. A screen still fading in counts as drawn.
bool CoveredAfter(const engine::GameObject& object, const engine::GameObject& balance, engine::vec2 screen, bool& seen) {
    // An inactive object hides nothing, and neither can its children, so the whole branch is
    // skipped.
    if (!object.activeInHierarchy()) return false;
    // `seen` is shared by the whole recursion: whatever is visited before this point is drawn
    // under the balance and cannot cover it. The balance's own children are not searched.
    if (&object == &balance) {
        seen = true;
        return false;
    }
    if (seen) {
        const auto* image = object.getComponent<engine::Image>();
        const auto* rect = object.getComponent<engine::RectTransform>();
        if (image && rect && image->isActiveAndEnabled() && image->color.a >= 0.9f) {
            const engine::Rect r = rect->screenRect();
            // One pixel of slack lets a full-screen panel pass when its scaled size comes out a
            // fraction short.
            if (r.width >= screen.x - 1 && r.height >= screen.y - 1) return true;
        }
    }
    for (const engine::Transform* child : object.transform().children())
        if (CoveredAfter(child->gameObject(), balance, screen, seen)) return true;
    return false;
}

// A piece goes with its balance: left behind by a panel closing, it would point at nothing.
bool InSight(const engine::Ref<BalanceCounter>& balance) { return balance && balance->gameObject().activeInHierarchy(); }

}  // namespace

// Two icons plus one for each full 50, held between 3 and 8: 10 gives 3, 200 gives 6, 300 and
// above give 8. A spend gives none.
int RewardFeedback::FlyersFor(int amount) { return amount <= 0 ? 0 : std::clamp(2 + amount / 50, 3, 8); }

void RewardFeedback::OnEnable() {
    // Records are matched to pieces by index, so the pools must not grow while this is enabled.
    flights_.assign(flyers.size(), {});
    rises_.assign(amounts.size(), {});
    HideAll();
    // A reward flies from where the player asked for it.
    pressToken_ = runtime().system<engine::UiSystem>().pressEnds.add(this, [this](engine::Button& button) {
        lastPress_ = CentreOf(button.gameObject());
        lastPressTime_ = runtime().time().realtimeSinceStartup;
    });
}

void RewardFeedback::OnDisable() {
    // The callback captures `this`, so it must be removed before the object goes away.
    runtime().system<engine::UiSystem>().pressEnds.remove(pressToken_);
    HideAll();
}

void RewardFeedback::HideAll() {
    for (auto& f : flyers)
        if (f) f->gameObject().setActive(false);
    for (auto& a : amounts)
        if (a) a->gameObject().setActive(false);
}

float RewardFeedback::Scale() const {
    const auto* canvas = gameObject().getComponentInParent<engine::Canvas>();
    return canvas ? canvas->scaleFactor() : 1;
}

engine::vec2 RewardFeedback::Source() const {
    // lastPressTime_ starts far in the past, so before any press the middle of the screen is used.
    if (runtime().time().realtimeSinceStartup - lastPressTime_ <= pressRemembered) return lastPress_;
    return {float(runtime().screen().width) * 0.5f, float(runtime().screen().height) * 0.5f};
}

int RewardFeedback::Busy() const {
    int busy = 0;
    for (auto& f : flyers) busy += f && f->gameObject().activeSelf();
    for (auto& a : amounts) busy += a && a->gameObject().activeSelf();
    return busy;
}

bool RewardFeedback::Hidden(const BalanceCounter& balance) const {
    const auto* canvas = balance.gameObject().getComponentInParent<engine::Canvas>();
    const engine::GameObject* root = canvas ? &canvas->gameObject() : nullptr;
    // Climbs through nested canvases to the root one, because a covering panel may sit in a
    // different canvas from the balance. Without a canvas the balance counts as not hidden.
    for (const auto* c = canvas; c && !c->isRoot();) {
        const engine::Transform* up = c->transform().parent();
        c = up ? up->gameObject().getComponentInParent<engine::Canvas>() : nullptr;
        if (c) root = &c->gameObject();
    }
    if (!root) return false;
    bool seen = false;
    return CoveredAfter(*root, balance.gameObject(),
                        {float(runtime().screen().width), float(runtime().screen().height)}, seen);
}

void RewardFeedback::Celebrate(BalanceCounter& balance, int amount) {
    if (amount == 0 || !gameObject().activeInHierarchy()) return;
    const float scale = Scale();
    const engine::vec2 number = CentreOf(balance.gameObject());
    // The icon is found by name beside the balance: an object called "Coins" needs a sibling
    // "CoinsIcon". Without one, icons fly to the number itself and keep the sprite they already
    // have.
    const auto* icon = balance.transform().parent() ? balance.transform().parent()->find(balance.gameObject().name() + "Icon")
                                                    : nullptr;
    const engine::vec2 target = icon ? CentreOf(icon->gameObject()) : number;
    // Under the icon and the digits that follow it.
    const engine::vec2 under((target.x + number.x) * 0.5f, number.y);

    // The amount, just under the number, in the colour of a gain or a spend.
    for (size_t i = 0; i < amounts.size(); ++i) {
        engine::Text* label = amounts[i].get();
        // The first free label takes the amount; if all are busy, no amount is shown for this
        // change.
        if (!label || label->gameObject().activeSelf()) continue;
        char buffer[16];
        buffer[0] = amount > 0 ? '+' : '-';
        // The sign is written by hand, so the digits come from the absolute value.
        const auto end = std::to_chars(buffer + 1, buffer + sizeof buffer, std::abs(amount)).ptr;
        label->text.assign(buffer, size_t(end - buffer));
        rises_[i] = {&balance, under - engine::vec2(0, kBelow * scale), 0, amount > 0 ? gainColor : spendColor};
        label->color = rises_[i].color;
        label->gameObject().setActive(true);
        Place(label->gameObject(), rises_[i].at, 1);
        break;
    }

    const auto* sprite = icon ? icon->gameObject().getComponent<engine::Image>() : nullptr;
    int left = FlyersFor(amount);
    const engine::vec2 from = Source();
    for (size_t i = 0; i < flyers.size() && left > 0; ++i) {
        engine::Image* flyer = flyers[i].get();
        if (!flyer || flyer->gameObject().activeSelf()) continue;
        --left;
        // For a gain of 200, FlyersFor gives 6; the first free icon brings left to 5 and n to 0,
        // the last has n = 5. Counting launches and not pool slots keeps the delays even when busy
        // icons are skipped.
        const int n = FlyersFor(amount) - left - 1;  // 0 for the first one out
        // Each leaves a little apart from the last and swings out to its own side.
        const engine::vec2 spread(float((n % 3) - 1) * 18 * scale, float((n % 2) * 2 - 1) * 10 * scale);
        // With the default gap the sixth icon waits 5 * 0.06 = 0.3 s and lands at 0.85 s. Even n
        // bends to one side and odd n to the other: at scale 1 the first three bends are -40, 52
        // and -64 pixels.
        flights_[i] = {&balance, from + spread, target, launchGap * float(n), 0,
                       float(n % 2 ? 1 : -1) * (40 + 12 * float(n % 3)) * scale};
        if (sprite) flyer->sprite = sprite->sprite;
        flyer->gameObject().setActive(true);
        // Starts at scale 0, so an icon still waiting for its delay is active, and therefore
        // claimed, but not visible.
        Place(flyer->gameObject(), flights_[i].from, 0);
    }
}

void RewardFeedback::LateUpdate() {
    // Unscaled time keeps the pieces moving when the game's time scale is zero.
    const float dt = runtime().time().unscaledDeltaTime;
    const float scale = Scale();
    for (size_t i = 0; i < flyers.size(); ++i) {
        engine::Image* flyer = flyers[i].get();
        if (!flyer || !flyer->gameObject().activeSelf()) continue;
        Flight& f = flights_[i];
        f.elapsed += dt;
        // Stays at 0 until the delay has passed, then runs to 1 over flightSeconds.
        const float t = std::clamp((f.elapsed - f.delay) / flightSeconds, 0.f, 1.f);
        if (f.elapsed - f.delay >= flightSeconds || !InSight(f.balance)) {
            flyer->gameObject().setActive(false);
            continue;
        }
        // Quick off the mark, slowing into the balance, on an arc.
        const float eased = t * t * (3 - 2 * t);
        const engine::vec2 way = f.to - f.from;
        // The floor of one pixel avoids dividing by zero when source and target coincide.
        const float length = std::max(glm::length(way), 1.f);
        const engine::vec2 side(-way.y / length, way.x / length);
        // Grows in over the first fifth of the flight, then shrinks towards the balance: about
        // 0.93 at t = 0.2 and 0.65 on arrival.
        const float grow = f.elapsed < f.delay ? 0 : std::min(1.f, t * 5) * (1 - 0.35f * t);
        // The sine is zero at both ends and 1 at half time, so the bend never moves the start or
        // the landing point.
        Place(flyer->gameObject(), f.from + way * eased + side * (f.bend * std::sin(kPi * t)), grow);
    }
    for (size_t i = 0; i < amounts.size(); ++i) {
        engine::Text* label = amounts[i].get();
        if (!label || !label->gameObject().activeSelf()) continue;
        Rise& r = rises_[i];
        r.elapsed += dt;
        const float t = r.elapsed / amountSeconds;
        if (t >= 1 || !InSight(r.balance)) {
            label->gameObject().setActive(false);
            continue;
        }
        engine::Color c = r.color;
        // Opaque for the first 60% of its life, then a straight fade: at t = 0.8 the alpha is 0.5.
        c.a = t < 0.6f ? 1 : 1 - (t - 0.6f) / 0.4f;
        label->color = c;
        // The rise slows as it goes: at half time the label has covered 1 - 0.25 = 75% of it, 9 of
        // 12 canvas units.
        Place(label->gameObject(), r.at + engine::vec2(0, kRise * scale * (1 - (1 - t) * (1 - t))), 1);
    }
}
