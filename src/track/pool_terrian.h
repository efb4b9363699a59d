#pragma once
// The endless track: a fixed pool of pre-built terrain patches under the track root, laid end to
// end in front of the runner and recycled as they fall behind.

#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"

class PoolTerrian : public engine::Cloneable<PoolTerrian> {
public:
    enum class PatchType : int { None = 0, City = 1, Forest = 2, SimpleForest = 3 };

    // One themed set of patches, in the set's order.
    struct PatchInfo {
        std::vector<engine::Ref<engine::GameObject>> ObjectsLists;
        PatchType type = PatchType::None;
    };

    float PatchValue = 0;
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
    std::vector<engine::Ref<engine::GameObject>> ActivePatches;
    std::vector<engine::Ref<engine::GameObject>> RealPatches;

    // Rebuilds the track from scratch.
    void ReloadData();
    // Clears the hurdles around the runner after a continue.
    void HideHurdles();
    void GoBack(float distance, float time);
    // Slides the track root back by `dist` units, one unit per physics step; `delay` is unused.
    engine::Routine<> MoveBackTo(float dist, float delay);

private:
    bool PatchesLoaded = false;
};
