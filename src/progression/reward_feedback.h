#pragma once
// The layer over every screen that shows what just happened to a balance: the amount ("+200",
// "-250") rises from the number and fades, and for a gain a few of the balance's icons fly to it
// from the button the player last pressed (or from the middle of the screen). Its pieces are
// made with the scene and reused; a change that finds them all busy shows fewer of them.

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "progression/balance_counter.h"

class RewardFeedback : public engine::Cloneable<RewardFeedback> {
public:
    std::vector<engine::Ref<engine::Image>> flyers;   // inactive icons under this object
    std::vector<engine::Ref<engine::Text>> amounts;   // inactive labels under this object
    float flightSeconds = 0.55f;
    float launchGap = 0.06f;    // between one flying icon and the next
    float amountSeconds = 1.1f;
    float pressRemembered = 40;  // a reward this long after a press still flies from it (videos take a while)
    engine::Color gainColor{1, 0.86f, 0.25f, 1};
    engine::Color spendColor{1, 0.5f, 0.45f, 1};

    // How many icons fly in for a gain of `amount`.
    static int FlyersFor(int amount);

    // `balance` changed by `amount` (above 0 a gain, below a spend).
    void Celebrate(BalanceCounter& balance, int amount);
    // Whether a screen drawn over `balance` hides it (a pop-up's dimming does not).
    bool Hidden(const BalanceCounter& balance) const;

    // Pieces on their way now (for tests and the layout checks).
    int Busy() const;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;  // after the frame's panels have opened and closed

private:
    struct Flight {
        engine::Ref<BalanceCounter> balance;  // a flight ends when its balance leaves the screen
        engine::vec2 from, to;                // screen pixels
        float delay = 0, elapsed = 0;
        float bend = 0;  // sideways swing of the arc, in pixels at its middle
    };
    struct Rise {
        engine::Ref<BalanceCounter> balance;
        engine::vec2 at;  // screen pixels
        float elapsed = 0;
        engine::Color color;
    };
    void HideAll();
    engine::vec2 Source() const;
    float Scale() const;

    std::vector<Flight> flights_;  // one per flyer
    std::vector<Rise> rises_;      // one per amount
    uint64_t pressToken_ = 0;
    engine::vec2 lastPress_{0};
    float lastPressTime_ = -1e9f;
};
