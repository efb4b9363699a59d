/*
 * Counts a number label from what it shows to a new balance, pulsing its size and colour on the
 * way. A change enters through Show, CountTo or CountFrom and is settled at once, held for Update
 * or left pending for OnEnable. Begin starts a count, and Update carries it on through Write and
 * Look until Show settles it. Rest must run before the first write, since it saves the look the
 * pulse starts from and returns to.
 */
#include "progression/balance_counter.h"

#include <charconv>
#include <cmath>
#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/runtime.h"
#include "progression/reward_feedback.h"

namespace {
constexpr float kPi = 3.14159265f;
constexpr float kIconPulse = 0.3f;  // the icon beside the number grows by this share at the pulse's height

// Text that does not begin with a number, or holds one too large for an int, gives 0.
int Parsed(const std::string& text) {
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}
}  // namespace

engine::Text* BalanceCounter::Label() {
    auto* label = gameObject().getComponent<engine::Text>();
    if (!label && !warned_) engine::log("BalanceCounter on '", gameObject().name(), "' has no label to count on");
    warned_ = !label;
    return label;
}

void BalanceCounter::Awake() { Rest(); }

// The label's own look, and the number it was made with, taken before the first change (which
// may come while its panel has never been shown).
void BalanceCounter::Rest() {
    // Taken once only: a second reading in mid-pulse would save the swollen size as the resting
    // one.
    if (rested_) return;
    engine::Text* label = Label();
    if (!label) return;
    rested_ = true;
    restColor_ = label->color;
    restSize_ = label->fontSize;
    written_ = target_ = Parsed(label->text);
    shown_ = from_ = float(target_);
    if (engine::Transform* parent = transform().parent())
        if (engine::Transform* icon = parent->find(gameObject().name() + "Icon")) icon_ = icon;
}

void BalanceCounter::OnEnable() {
    inSight_ = true;
    if (!pending_) {
        Show(target_);
        return;
    }
    pending_ = false;
    // CountFrom left written_ at the old balance, so this is the whole change: 100 to 150
    // celebrates 50.
    if (feedback) feedback->Celebrate(*this, target_ - written_);
    Begin(target_);
}

void BalanceCounter::OnDisable() {
    inSight_ = false;
    // A count still pending is kept for the next OnEnable; a running or held one ends at its
    // target.
    if (!pending_) Show(target_);
}

void BalanceCounter::Show(int value) {
    Rest();
    counting_ = false;
    pending_ = false;
    held_ = false;
    target_ = value;
    shown_ = from_ = float(value);
    Write(value);
    Look(0);
}

void BalanceCounter::CountTo(int value) {
    Rest();
    // Only the goal moves: with 100 shown, 120 and then 150 asked for end as one count of 50.
    if (pending_ || held_) {
        target_ = value;
        return;
    }
    if (!inSight_ || !gameObject().activeInHierarchy()) {
        Show(value);
        return;
    }
    if (value == target_ && !counting_) return;
    if (counting_) {
        // Passes on only what is new: a goal moved from 150 to 170 celebrates 20.
        if (feedback) feedback->Celebrate(*this, value - target_);
        Begin(value);
        return;
    }
    // Counted from the next frame on, once whatever the change opens is open: a balance under
    // another screen waits until it is in sight again.
    target_ = value;
    held_ = true;
}

void BalanceCounter::CountFrom(int from, int to) {
    Show(from);
    if (from == to) return;
    target_ = to;
    if (!inSight_ || !gameObject().activeInHierarchy()) {
        pending_ = true;
        return;
    }
    if (feedback) feedback->Celebrate(*this, to - from);
    Begin(to);
}

void BalanceCounter::Begin(int to) {
    from_ = shown_;
    target_ = to;
    elapsed_ = 0;
    length_ = float(to) >= shown_ ? gainSeconds : spendSeconds;
    // Update divides by length_, so a length of zero never starts a count and settles at once.
    counting_ = length_ > 0 && float(to) != shown_;
    if (!counting_) Show(to);
}

void BalanceCounter::Update() {
    if (held_ && !(feedback && feedback->Hidden(*this))) {
        held_ = false;
        if (feedback) feedback->Celebrate(*this, target_ - written_);
        Begin(target_);
    }
    if (!counting_) return;
    elapsed_ += runtime().time().unscaledDeltaTime;
    const float t = std::min(elapsed_ / length_, 1.f);
    if (t >= 1) {
        Show(target_);
        return;
    }
    // Fast at first, slow at the end: halfway in time gives 0.875, so 100 to 200 already shows
    // 188.
    const float eased = 1 - (1 - t) * (1 - t) * (1 - t);
    shown_ = from_ + (float(target_) - from_) * eased;
    Write(int(std::lround(shown_)));
    Look(std::sin(kPi * t));
}

void BalanceCounter::Write(int value) {
    written_ = value;
    engine::Text* label = Label();
    if (!label) return;
    // to_chars adds no terminator, so the text's length comes from the end pointer it returns.
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    const std::string_view text(buffer, size_t(result.ptr - buffer));
    if (label->text != text) label->text.assign(text);
}

void BalanceCounter::Look(float pulse) {
    engine::Text* label = Label();
    if (!label) return;
    const engine::Color towards = float(target_) >= from_ ? gainColor : spendColor;
    label->color = restColor_ + (towards - restColor_) * pulse;
    label->fontSize = restSize_ + int(std::lround(pulseSize * pulse));
    if (icon_) icon_->setLocalScale(engine::vec3(1 + kIconPulse * pulse, 1 + kIconPulse * pulse, 1));
}
