#pragma once
// The endless track: a fixed pool of pre-built terrain patches under the track root, laid end to
// end in front of the runner and recycled as they fall behind. Patches come in themed sets used in
// a cyclic order; the pool stays with one set for a random number of placements.

#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"

class PatchDetailing;

class UnicornTowardsMagnet;

class PoolTerrian : public engine::Cloneable<PoolTerrian> {
public:
    enum class PatchType : int { None = 0, City = 1, Forest = 2, SimpleForest = 3 };

    // One themed set of patches, in the set's order.
    struct PatchInfo {
        std::vector<engine::Ref<engine::GameObject>> ObjectsLists;
        PatchType type = PatchType::None;
    };

    // Local z of the far end of the oldest laid-out patch.
    float PatchValue = 0;
    // Local z where the next patch goes.
    float NextPatchZValue = 0;
    std::vector<PatchInfo> patches;
    std::vector<PatchType> Sequence;
    PatchType currentType = PatchType::None;
    int RemainingPatches = 0;
    int TotalActivePacthes = 2;
    int CurrentPacthCount = 0;
    int SequenceIndex = 0;
    int swapCount = 0;
    int TerrianInterval = 10;
    // Laid out, oldest first.
    std::vector<engine::Ref<engine::GameObject>> ActivePatches;
    // Waiting patches of the current set, next first.
    std::vector<engine::Ref<engine::GameObject>> RealPatches;

    // Rebuilds the track from scratch.
    void ReloadData();
    // Clears the hurdles around the runner after a continue, and bridges the gaps there with each
    // cleared patch's filler: every patch from the one under the runner on whose near end lies
    // within `ClearAheadSeconds` of running (30 units at least).
    void HideHurdles();
    float ClearAheadSeconds = 4;
    void GoBack(float distance, float time);
    // Slides the track root back by `dist` units, one unit per physics step, then lets the runner
    // run again; `delay` is unused.
    engine::Routine<> MoveBackTo(float dist, float delay);

    void LateUpdate() override;

    bool patchesLoaded() const { return PatchesLoaded; }

private:
    void LoadPatches();
    void ManagePatchTypes();
    void UpdatePatchList();
    void AddNewElementstoRPL();
    const PatchInfo* setOf(PatchType type) const;
    // Places a patch at the far end of the track and arms it; returns its length.
    float layOut(engine::GameObject& patch);
    float lengthOf(engine::GameObject& patch);

    bool PatchesLoaded = false;
    engine::Ref<PatchDetailing> PatchInformationScript;
    std::vector<UnicornTowardsMagnet*> pulled_;  // reused by every reload
};
