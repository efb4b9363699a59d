/*
 * Picks the tutorial or the ordinary layout in Awake from a stored setting. Append moves
 * NextPatchZValue along patch by patch, and the tutorial layout passes the final value to the
 * terrain pool. While isTutorial holds, LateUpdate retires passed patches; the tutorial-ended
 * event hides whatever is left and brings the menu buttons back.
 */
#include "track/show_tutorial_manager.h"

#include "platform/engine/log.h"
#include "platform/settings/settings.h"
#include "progression/stored_keys.h"
#include "track/hurdle_crossed.h"
#include "track/patch_detailing.h"
#include "track/pool_terrian.h"

void ShowTutorialManager::Awake() {
    if (platform::Settings::current().getInt(StoredKeys::Tutorial) != 0) {
        LoadPatches();
        ShowButtons(true);
        isTutorial = false;
    } else {
        index = 0;
        LoadTutorialPatches();
        isTutorial = true;
        ShowButtons(false);
    }
}

// Registered with this object as the key, which is how OnDisable finds it again; the callback
// captures this, so the two must stay paired.
void ShowTutorialManager::OnEnable() { HurdleCrossed::OnTutorialEnded.add(this, [this] { ActivateButtons(); }); }

void ShowTutorialManager::OnDisable() { HurdleCrossed::OnTutorialEnded.removeAll(this); }

// Starting at 0, patches of length 30 and 40 land at 0 and 30 and leave the next position at 70. A
// patch without details adds nothing, so its successor lands on the same spot.
void ShowTutorialManager::Append(engine::GameObject& patch) {
    patch.transform().setLocalPosition(engine::vec3(0, 0, NextPatchZValue));
    patch.setActive(true);
    const PatchDetailing* details = patch.getComponent<PatchDetailing>();
    if (!details) {
        engine::log("Tutorial patch ", patch.name(), " has no details; taken as zero length");
        return;
    }
    NextPatchZValue += details->PatchLength;
}

void ShowTutorialManager::LoadTutorialPatches() {
    for (const auto& patch : Patches)
        if (patch) Append(*patch);
    PoolTerrian* pool = ComparePoint ? ComparePoint->gameObject().getComponent<PoolTerrian>() : nullptr;
    if (!pool) {
        engine::log("Tutorial track has no terrain pool to follow it");
        return;
    }
    // Both marks start at the tutorial's end, as if the pool's track began there with nothing laid
    // out yet.
    pool->NextPatchZValue = NextPatchZValue;
    pool->PatchValue = NextPatchZValue;
}

void ShowTutorialManager::LoadPatches() {
    NextPatchZValue = 0;
    for (const auto& patch : Patches)
        if (patch) patch->setActive(false);
    for (const auto& patch : RealPatches)
        if (patch) Append(*patch);
}

void ShowTutorialManager::LateUpdate() {
    if (!isTutorial || !ComparePoint) return;
    // The root slides toward negative z: with a tutorial 200 long, hiding starts once its z drops
    // below -210, and then one patch goes per frame.
    if (-10 - ComparePoint->position().z > NextPatchZValue) HideTutPatches();
}

void ShowTutorialManager::HideTutPatches() {
    // Once the last patch is hidden the index stays at the list's size, and further calls do
    // nothing.
    if (index < 0 || index >= int(Patches.size())) return;
    if (const auto& patch = Patches[size_t(index)]) patch->setActive(false);
    ++index;
}

void ShowTutorialManager::ActivateButtons() {
    for (const auto& patch : Patches)
        if (patch) patch->setActive(false);
    ShowButtons(true);
    isTutorial = false;
}

void ShowTutorialManager::ShowButtons(bool show) {
    for (const auto& button : MenuButtons)
        if (button) button->setActive(show);
}
