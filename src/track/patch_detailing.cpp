/*
 * Switches a patch's hurdles, collectibles and filler, and keeps a snapshot of the objects below
 * it. RecordContent takes the snapshot and RestoreContent replays it; PoolTerrian restores a patch
 * before activating it and calls CallStart afterwards, so CallStart has the last word on the
 * hurdles and collectibles objects.
 */
#include "track/patch_detailing.h"

#include "platform/engine/log.h"
#include "run/game_constant_values.h"

void PatchDetailing::CallStart() {
    const bool armed = !GameConstantValues::IsToturial;
    HurdlesStatus(armed);
    CoinsStatus(armed);
    if (!isMissingWoods) return;
    if (MissingWoods)
        MissingWoods->setActive(false);
    else
        engine::log("Patch ", gameObject().name(), " has no filler to hide");
}

void PatchDetailing::HurdlesStatus(bool flag) {
    if (Hurdles)
        Hurdles->setActive(flag);
    else
        engine::log("Patch ", gameObject().name(), " has no hurdles object");
}

void PatchDetailing::CoinsStatus(bool flag) {
    if (CoinsData)
        CoinsData->setActive(flag);
    else
        engine::log("Patch ", gameObject().name(), " has no collectibles object");
}

void PatchDetailing::RecordContent() {
    content_.clear();
    for (engine::Transform* child : transform().children()) record(*child);
}

void PatchDetailing::Awake() {
    // A snapshot taken earlier is kept; recording again could store a state the patch has already
    // altered.
    if (content_.empty()) RecordContent();
}

// Goes depth first, so a parent is stored, and later restored, before its children. Scale is not
// recorded.
void PatchDetailing::record(engine::Transform& node) {
    engine::GameObject& o = node.gameObject();
    content_.push_back({engine::Ref<engine::GameObject>(o), engine::Ref<engine::Transform>(node.parent()),
                        o.activeSelf(), node.localPosition(), node.localRotation()});
    for (engine::Transform* child : node.children()) record(*child);
}

void PatchDetailing::RestoreContent() {
    if (gameObject().activeInHierarchy()) engine::log("Patch ", gameObject().name(), " is restored while laid out");
    for (const Piece& piece : content_) {
        engine::GameObject* o = piece.object.get();
        // A coin the magnet is still pulling has left the patch; it comes back on arrival.
        if (!o || o->transform().parent() != piece.parent.get()) continue;
        engine::Transform& t = o->transform();
        // Only values that differ are written, so an untouched object costs three comparisons and
        // no update.
        if (t.localPosition() != piece.position) t.setLocalPosition(piece.position);
        if (t.localRotation() != piece.rotation) t.setLocalRotation(piece.rotation);
        if (o->activeSelf() != piece.active) o->setActive(piece.active);
    }
}
