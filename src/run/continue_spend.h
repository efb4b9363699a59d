#pragma once
// The carrots a continue costs, shown on the run screen as the run goes on: once the continue
// panel has closed, the balance counts down from what the player had to what is left, the "-N"
// rising from it, and the row goes after a moment. The run does not wait for it.

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"
#include "progression/balance_counter.h"

class ContinueSpend : public engine::Cloneable<ContinueSpend> {
public:
    engine::Ref<BalanceCounter> Balance;
    // The continue panel: the count waits until it has closed, so that it is seen.
    engine::Ref<engine::GameObject> Panel;
    float seconds = 1.8f;  // on screen once counting, in real time

    // Shows the row with `from` and counts down to `to`.
    void Show(int from, int to);
    void OnEnable() override;  // only Show brings the row up
    void OnDisable() override;
    void Update() override;

private:
    float left_ = 0;
    int to_ = 0;
    bool waiting_ = false;  // for the panel to close
};
