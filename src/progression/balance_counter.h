#pragma once
// A balance label that shows what just happened to it. The stored balance changes at once; the
// number shown counts from what it showed to the new value (0.9 s for a gain, 0.45 s for a
// spend), pulsing its size and colour, and asks the screens' feedback layer for the "+N" and, for
// a gain, the icons flying in. A change made while the label's panel is closed or opening is
// shown at once; one made while another screen covers it is counted when it comes back in sight;
// a second change during a count carries on from the number shown to the new total. SetLabel on
// a label that carries one counts through it.

#include <string_view>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/render/color.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui/text.h"

class RewardFeedback;

class BalanceCounter : public engine::Cloneable<BalanceCounter> {
public:
    float gainSeconds = 0.9f;
    float spendSeconds = 0.45f;
    float pulseSize = 6;  // font size added at the height of the pulse
    engine::Color gainColor{1, 0.86f, 0.25f, 1};
    engine::Color spendColor{1, 0.5f, 0.45f, 1};
    // The flying icons and the risen amounts over every screen; without it the number only counts.
    engine::Ref<RewardFeedback> feedback;

    // Shows `value` at once, ending any count.
    void Show(int value);
    // Counts to `value` from what is shown while the label is in sight; shows it at once otherwise.
    void CountTo(int value);
    // Shows `from` and counts to `to` as soon as the label is in sight (a balance banked as its
    // panel opens).
    void CountFrom(int from, int to);

    int Shown() const { return written_; }
    int Target() const { return target_; }
    bool Counting() const { return counting_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Rest();
    void Begin(int to);
    void Write(int value);
    void Look(float pulse);  // 0: at rest .. 1: at the height of the pulse
    engine::Text* Label();

    int target_ = 0;
    float from_ = 0;
    float shown_ = 0;
    float elapsed_ = 0;
    float length_ = 0;
    int written_ = 0;
    bool counting_ = false;
    bool inSight_ = false;
    bool pending_ = false;  // CountFrom waiting for the label to be in sight
    bool held_ = false;     // a change waiting for the label to come out from under another screen
    engine::Ref<engine::Transform> icon_;
    engine::Color restColor_;
    int restSize_ = 0;
    bool rested_ = false;
    bool warned_ = false;
};
