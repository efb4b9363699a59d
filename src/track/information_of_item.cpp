/*
 * Runs a pickup from arming to collection. CallStart, on each enable, puts the item back at its
 * recorded place and arms it; FixedUpdate turns the mesh and reveals the children once the runner
 * is near; contact with the player raises the event of its type, plays a burst and hides the
 * children again. startNow gates the turning and the reveal, and checkShowItems limits the reveal
 * to one per arming.
 */
#include "track/information_of_item.h"

#include "platform/engine/log.h"
#include "platform/engine/physics/collider.h"
#include "platform/engine/runtime.h"
#include "run/game_constant_values.h"
#include "track/effects_manager.h"
#include "run/sound_manager.h"
#include "track/unicorn_towards_magnet.h"

using GCV = GameConstantValues;

namespace {
// Other types are neither revealed nor collected here, but their mesh still turns.
bool collectable(TypeItems type) {
    return type == TypeItems::coin || type == TypeItems::Apple || type == TypeItems::Carrot;
}

void showChildren(engine::Transform& holder, bool active) {
    for (engine::Transform* child : holder.children()) child->gameObject().setActive(active);
}

// Where pickup bursts play: a little above and ahead of the runner.
EffectsManager* burstAt(engine::vec3& point) {
    engine::Transform* runner = GCV::PlayerTrans.get();
    EffectsManager* effects = GCV::EffectsManager.get();
    // The point is written only on success, so callers read it only when a manager comes back.
    if (!runner || !effects) {
        engine::log("No runner or effect player for the pickup burst");
        return nullptr;
    }
    point = runner->position() + engine::vec3(0, 0.7f, 1.7f);
    return effects;
}
}  // namespace

InformationOfItem::InformationOfItem() = default;

// Has to run before the first CallStart, which moves the item to locPos; with the default value
// that would be the parent's origin.
void InformationOfItem::Awake() { locPos = transform().localPosition(); }

void InformationOfItem::OnEnable() { CallStart(); }

void InformationOfItem::OnDisable() { ResetTransform(); }

void InformationOfItem::CallStart() {
    ResetTransform();
    if (collectable(typeItem)) checkShowItems = true;
    startNow = true;
}

void InformationOfItem::ResetItem() {
    startNow = false;
    if (meshShow) meshShow->transform().setLocalRotation(engine::quat(1, 0, 0, 0));
    ResetTransform();
}

void InformationOfItem::ResetTransform() {
    transform().setLocalPosition(locPos);
    transform().setLocalRotation(engine::quat(1, 0, 0, 0));
}

void InformationOfItem::FixedUpdate() {
    engine::Transform* runner = GCV::PlayerTrans.get();
    if (!runner || !startNow) return;
    if (meshShow && meshShow->activeSelf()) {
        // At 50 degrees a second, a 0.02 s step turns the mesh 1 degree. The cached pair starts as
        // 0 degrees and no rotation, so the two agree from the first step.
        if (const float degrees = speedRotate * runtime().time().fixedDeltaTime; degrees != turnDegrees_) {
            turnDegrees_ = degrees;
            turn_ = glm::angleAxis(glm::radians(degrees), engine::vec3(0, 1, 0));
        }
        meshShow->transform().rotate(turn_);
    }
    // Shown once, when the runner comes within range.
    if (collectable(typeItem) && checkShowItems && transform().position().z - runner->position().z <= rangeShowCoin)
        UpdateShowItems();
}

void InformationOfItem::UpdateShowItems() {
    // While the magnet pulls the item, checkShowItems stays set, so the reveal is tried again on a
    // later step.
    if (!startNow || !checkShowItems || UnicornTowardsMagnet::pulling(gameObject())) return;
    if (EffectsManager* effects = GCV::EffectsManager.get())
        effects->PlayEffectCoin(gameObject());
    else
        engine::log("No effect player for the appearance of ", gameObject().name());
    // The reveal burst, if one was free, is now a child too and is switched on with the rest.
    showChildren(transform(), true);
    checkShowItems = false;
}

void InformationOfItem::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    // A coin on its way to the magnet counts once, when it arrives.
    if (UnicornTowardsMagnet::pulling(gameObject())) return;
    switch (typeItem) {
    case TypeItems::coin: AddCoin(); break;
    case TypeItems::Apple: AddApple(); break;
    case TypeItems::Carrot: AddCarrot(); break;
    default: return;
    }
    showChildren(transform(), false);
}

void InformationOfItem::AddCoin() {
    SoundManager::Play(SoundTypeClass::SoundType::Coins);
    engine::vec3 point;
    if (EffectsManager* effects = burstAt(point)) effects->PlayEffectEatCoins(point);
    OnCollectCoin.raise();
}

void InformationOfItem::AddApple() {
    OnCollectApple.raise();
    engine::vec3 point;
    if (EffectsManager* effects = burstAt(point)) effects->PlayEffectEatApple(point);
}

void InformationOfItem::AddCarrot() {
    OnCollectCarrot.raise();
    engine::vec3 point;
    // Carrots share the apple's burst pool.
    if (EffectsManager* effects = burstAt(point)) effects->PlayEffectEatApple(point);
}
