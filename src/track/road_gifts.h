#pragma once
// A road section that dips under the runner, comes back up, and then drops away.

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"

class RoadGifts : public engine::Cloneable<RoadGifts> {
public:
    RoadGifts();

    engine::Ref<engine::GameObject> parentTran;
    engine::vec2 timeFall{0.1f, 0.5f};
    float timeDownStart = 0.2f;
    float speedDownStart = 16;
    float timeDownEnd = 0.4f;
    float speedDownEnd = 8;
    float timeDownTrap = 2;
    float speedDownTrap = 70;
    int percentPlay = 100;
    // The pit under the section (may be unset): it rises by `pitOpenRise` to take the runner once
    // the section starts to move, and sinks back when the section is re-armed.
    engine::Ref<engine::GameObject> pit;
    float pitOpenRise = 0.5f;

    void OnEnable() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    // A sprung trap is no ground to stand on.
    bool GetStatusTrap() const { return startRunTrap; }
    void StartTrap();

private:
    void openPit(bool open);

    bool statusRun = false;
    bool pitRecorded = false;
    float pitClosedY = 0;
    float runStart = 0, runEnd = 0, runTrap = 0;
    bool startRunStart = false, startRunEnd = false, startRunTrap = false;
};
