#include "track/pool_terrian.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/log.h"
#include "platform/engine/runtime.h"
#include "platform/settings/settings.h"
#include "progression/stored_keys.h"
#include "run/game_constant_values.h"
#include "run/main_character_controller.h"
#include "track/character_moving_management.h"
#include "track/patch_detailing.h"
#include "track/track_random.h"
#include "track/unicorn_towards_magnet.h"

void PoolTerrian::ReloadData() {
    // The run this track carried is over: coins still flying to the magnet go back uncounted.
    pulled_.clear();
    pulled_.reserve(512);  // every coin of the laid-out patches has a follower: room made at the first load
    runtime().findObjectsOfType(pulled_);
    for (UnicornTowardsMagnet* pull : pulled_) pull->Drop();
    ActivePatches.clear();
    RealPatches.clear();
    transform().setPosition(engine::vec3(0, 0, -5));
    // With the tutorial unfinished the tutorial track has set where the pooled track starts.
    if (platform::Settings::current().getInt(StoredKeys::Tutorial) == 1) {
        PatchValue = 0;
        NextPatchZValue = 0;
    }
    PatchesLoaded = false;
    CurrentPacthCount = 0;
    SequenceIndex = 0;
    swapCount = 0;
    ManagePatchTypes();
    TerrianInterval = trackRandom(runtime()).range(9, 15);
    LoadPatches();
}

void PoolTerrian::ManagePatchTypes() {
    if (Sequence.empty()) {
        engine::log("Terrain pool has no set sequence");
        currentType = PatchType::None;
        return;
    }
    if (SequenceIndex < 0 || SequenceIndex >= int(Sequence.size())) SequenceIndex = 0;
    currentType = Sequence[size_t(SequenceIndex)];
    if (++SequenceIndex >= int(Sequence.size())) SequenceIndex = 0;
}

const PoolTerrian::PatchInfo* PoolTerrian::setOf(PatchType type) const {
    for (const PatchInfo& set : patches)
        if (set.type == type) return &set;
    return nullptr;
}

float PoolTerrian::lengthOf(engine::GameObject& patch) {
    PatchInformationScript = patch.getComponent<PatchDetailing>();
    if (PatchInformationScript) return PatchInformationScript->PatchLength;
    engine::log("Patch ", patch.name(), " has no details; taken as zero length");
    return 0;
}

float PoolTerrian::layOut(engine::GameObject& patch) {
    patch.transform().setLocalPosition(engine::vec3(0, 0, NextPatchZValue));
    if (PatchDetailing* details = patch.getComponent<PatchDetailing>()) details->RestoreContent();
    patch.setActive(true);
    const float length = lengthOf(patch);
    NextPatchZValue += length;
    if (PatchInformationScript) PatchInformationScript->CallStart();
    return length;
}

void PoolTerrian::LoadPatches() {
    for (const PatchInfo& set : patches)
        for (const auto& patch : set.ObjectsLists)
            if (patch) patch->setActive(false);

    const PatchInfo* set = setOf(currentType);
    if (!set) {
        engine::log("Terrain pool has no set of type ", int(currentType), "; the track is not recycled");
        return;
    }
    // The set's patches still in the scene are looked at in place, so a new run allocates nothing.
    int count = 0;
    engine::GameObject* first = nullptr;
    for (const auto& patch : set->ObjectsLists) {
        if (!patch) continue;
        if (!first) first = patch.get();
        ++count;
    }
    if (count == 0) {
        engine::log("Terrain pool set of type ", int(currentType), " has no patches");
        return;
    }
    if (count <= TotalActivePacthes)
        engine::log("Terrain pool set of type ", int(currentType), " has no patch left to recycle with");

    PatchValue += lengthOf(*first);
    RemainingPatches = count;
    // Room for the largest set, so set changes and recycling never grow the lists.
    size_t largest = 0;
    for (const PatchInfo& each : patches) largest = std::max(largest, each.ObjectsLists.size());
    ActivePatches.reserve(largest + size_t(std::max(TotalActivePacthes, 0)));
    RealPatches.reserve(largest + size_t(std::max(TotalActivePacthes, 0)));
    int laid = 0;
    for (const auto& patch : set->ObjectsLists) {
        if (!patch) continue;
        if (laid < TotalActivePacthes) {
            ActivePatches.push_back(patch);
            layOut(*patch);
            ++CurrentPacthCount;
            ++laid;
        } else {
            RealPatches.push_back(patch);
        }
    }
    PatchesLoaded = true;
}

void PoolTerrian::LateUpdate() {
    if (PatchesLoaded) UpdatePatchList();
}

void PoolTerrian::UpdatePatchList() {
    const float rootZ = transform().position().z;
    if (!(PatchValue < -10 - rootZ)) return;
    if (RealPatches.empty() || ActivePatches.empty() || !RealPatches.front() || !ActivePatches.front()) {
        // A set with no waiting patch (or one removed from the scene) cannot be recycled.
        engine::log("Terrain pool has no patch to recycle; the track stops here");
        PatchesLoaded = false;
        return;
    }

    engine::Ref<engine::GameObject> next = RealPatches.front();
    RealPatches.erase(RealPatches.begin());
    ActivePatches.push_back(next);
    layOut(*next);

    engine::Ref<engine::GameObject> retired = ActivePatches.front();
    ActivePatches.erase(ActivePatches.begin());
    if (swapCount > 0)
        --swapCount;
    else
        RealPatches.push_back(retired);
    retired->setActive(false);

    if (ActivePatches.front()) PatchValue += lengthOf(*ActivePatches.front());

    ++CurrentPacthCount;
    if (TerrianInterval > 0 && CurrentPacthCount % TerrianInterval == 0) {
        PatchesLoaded = false;
        const PatchType leaving = currentType;
        ManagePatchTypes();
        if (currentType == leaving) {
            // The same set again: carry on with its waiting list rather than rebuilding it from
            // patches that are still laid out.
            PatchesLoaded = true;
            return;
        }
        AddNewElementstoRPL();
        swapCount = int(ActivePatches.size());
    }
}

void PoolTerrian::AddNewElementstoRPL() {
    const PatchInfo* set = setOf(currentType);
    if (!set) {
        engine::log("Terrain pool has no set of type ", int(currentType), "; the track stops here");
        return;
    }
    RealPatches.clear();
    for (const auto& patch : set->ObjectsLists)
        if (patch) RealPatches.push_back(patch);
    PatchesLoaded = true;
}

void PoolTerrian::HideHurdles() {
    if (ActivePatches.empty()) return;
    // How far the track runs in the cleared time at the speed it will restart with.
    float reach = 30;
    if (const auto* slide = gameObject().getComponent<CharacterMovingManagement>())
        reach = std::max(reach, float(slide->runFront) * slide->numEditSpeed * GameConstantValues::GameSpeed *
                                    ClearAheadSeconds);
    const float rootZ = transform().position().z;
    for (size_t i = 0; i < ActivePatches.size(); ++i) {
        engine::GameObject* patch = ActivePatches[i].get();
        if (!patch) continue;
        if (i > 0 && !(std::fabs(rootZ + patch->transform().localPosition().z) < reach)) break;
        PatchDetailing* details = patch->getComponent<PatchDetailing>();
        if (!details) continue;
        // What killed the runner may be a gap in the ground: the filler bridges it.
        details->HurdlesStatus(false);
        if (!details->isMissingWoods) continue;
        if (details->MissingWoods)
            details->MissingWoods->setActive(true);
        else
            engine::log("Patch ", patch->name(), " has no filler to show");
    }
}

void PoolTerrian::GoBack(float distance, float time) { startCoroutine(MoveBackTo(distance, time)); }

engine::Routine<> PoolTerrian::MoveBackTo(float dist, float /*delay*/) {
    engine::Transform& root = transform();
    const float target = root.position().z + dist;
    // Whole units per step; the small margin keeps float error from adding a step.
    while (target - root.position().z > 1e-3f) {
        root.setPosition(engine::vec3(0, 0, root.position().z + 1));
        co_await engine::WaitForSecondsRealtime(runtime().time().fixedDeltaTime);
    }
    // A pause during the rewind holds the retry until the run resumes.
    co_await engine::WaitWhile([] { return GameConstantValues::RunOnHold; });
    engine::Transform* player = GameConstantValues::PlayerTrans.get();
    MainCharacterController* runner = player ? player->gameObject().getComponent<MainCharacterController>() : nullptr;
    if (runner)
        runner->PlayTutAgain();
    else
        engine::log("Terrain pool found no runner to restart");
    engine::log("Start Moving Again");
}
