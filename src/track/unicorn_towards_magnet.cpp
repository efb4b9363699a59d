/*
 * Flies a coin to the magnet for as long as the component is enabled. Enabling it takes the coin
 * off its patch, FixedUpdate steps it toward myMagnet, and both endings, DestroyMe with the coin
 * counted and Drop without, meet in Land. Land returns the coin to its old parent and disables the
 * component, so the next pull needs a new enable.
 */
#include "track/unicorn_towards_magnet.h"

#include <algorithm>

#include "platform/engine/log.h"
#include "platform/engine/physics/collider.h"
#include "platform/engine/runtime.h"
#include "track/information_of_item.h"

// Being enabled is what marks a pull in progress, so an idle follower gives null just as a missing
// one does.
UnicornTowardsMagnet* UnicornTowardsMagnet::pulling(const engine::GameObject& holder) {
    UnicornTowardsMagnet* follower = holder.getComponent<UnicornTowardsMagnet>();
    return follower && follower->enabled() ? follower : nullptr;
}

void UnicornTowardsMagnet::OnEnable() {
    arrived = false;
    MyTrans = &transform();
    oldParent = transform().parent();
    // Off the patch, so the coin no longer rides with the track.
    transform().setParent(nullptr, true);
}

void UnicornTowardsMagnet::FixedUpdate() {
    // A magnet that goes away mid-flight still lands the coin as counted.
    if (!myMagnet) {
        DestroyMe();
        return;
    }
    const engine::vec3 target = myMagnet->transform().position();
    const float distance = glm::distance(transform().position(), target);
    if (distance <= radiusEnd) {
        DestroyMe();
        return;
    }
    // Facing the target first makes the forward step below lead straight to it.
    transform().lookAt(target, engine::vec3(0, 1, 0));
    // Never past the target, so a fast pull still arrives.
    transform().translate(engine::vec3(0, 0, std::min(speedMove, distance)));
}

void UnicornTowardsMagnet::DestroyMe() { Land(true); }

void UnicornTowardsMagnet::Drop() {
    if (enabled()) Land(false);
}

void UnicornTowardsMagnet::Land(bool counted) {
    // Set until the next enable, this keeps one pull from counting its coin twice.
    if (arrived) return;
    arrived = true;
    if (oldParent)
        transform().setParent(oldParent.get(), true);
    else
        engine::log("Pulled coin ", gameObject().name(), " lost its patch");
    setEnabled(false);
    // The coin's own collider is switched on again whether or not the coin was counted.
    if (engine::Collider* volume = gameObject().getComponent<engine::Collider>()) volume->setEnabled(true);
    if (InformationOfItem* item = gameObject().getComponent<InformationOfItem>()) {
        if (counted) item->AddCoin();
        item->ResetItem();
    } else {
        engine::log("Pulled coin ", gameObject().name(), " is no item");
    }
    if (engine::Transform* coin = transform().child(0)) coin->gameObject().setActive(false);
}
