#pragma once
// Lays out the hand-built tutorial track on a first play, with the pooled track right behind it,
// hides the menu buttons until the tutorial ends, and hides the tutorial patches once passed.

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"
#include "platform/engine/transform.h"

class ShowTutorialManager : public engine::Cloneable<ShowTutorialManager> {
public:
    std::vector<engine::Ref<engine::GameObject>> Patches;
    std::vector<engine::Ref<engine::GameObject>> MenuButtons;
    std::vector<engine::Ref<engine::GameObject>> RealPatches;
    float PatchValue = 0;
    float NextPatchZValue = 0;
    bool isTutorial = false;
    // The track root, which carries the terrain pool.
    engine::Ref<engine::Transform> ComparePoint;
    // Next tutorial patch to hide once the runner has left the tutorial track.
    static inline int index = 0;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    void LoadTutorialPatches();
    void LoadPatches();
    void HideTutPatches();
    void ActivateButtons();

private:
    void ShowButtons(bool show);
    // Places a patch at the end of this track.
    void Append(engine::GameObject& patch);
};
