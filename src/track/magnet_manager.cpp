#include "track/magnet_manager.h"

#include "platform/engine/log.h"
#include "platform/engine/physics/collider.h"
#include "platform/engine/physics/physics_world.h"
#include "platform/engine/runtime.h"
#include "run/game_constant_values.h"
#include "track/information_of_item.h"
#include "track/power_up_bar.h"
#include "track/unicorn_towards_magnet.h"

void MagnetManager::CallStart() {
    if (!CoinsTarget) engine::log("Magnet has no target to pull coins to");
    if (!GameConstantValues::PlayerTrans) engine::log("Magnet has no runner to pull coins around");
    if (PlayerMagnet) PlayerMagnet->setActive(true);
    power_up_bar::Fill(MagnetBooster.get(), GameConstantValues::MagnetPowerTime, "Magnet");
}

void MagnetManager::StopMagnet() {
    power_up_bar::Empty(MagnetBooster.get());
    if (PlayerMagnet) PlayerMagnet->setActive(false);
    setEnabled(false);
}

void MagnetManager::SetupCoins(engine::GameObject& coinSet, engine::GameObject& objectFollow) {
    // The coin's own follower when it has one (the track's coins do), switched on for this pull.
    UnicornTowardsMagnet* pull = coinSet.getComponent<UnicornTowardsMagnet>();
    if (!pull) pull = &coinSet.addComponent<UnicornTowardsMagnet>();
    pull->myMagnet = &objectFollow;
    pull->speedMove = speedMove;
    pull->radiusEnd = radiusEnd;
    pull->setEnabled(true);
}

namespace {
// Colliders within reach of the runner: ground, hurdles and a few coin lines (some twenty at the
// busiest spots of the track).
constexpr size_t kNearbyRoom = 64;

// A coin worth pulling: still showing and not already on its way.
bool pullable(const engine::GameObject& holder) {
    const InformationOfItem* item = holder.getComponent<InformationOfItem>();
    if (!item || item->typeItem != TypeItems::coin || UnicornTowardsMagnet::pulling(holder)) return false;
    const engine::Transform* coin = holder.transform().child(0);
    return coin && coin->gameObject().activeSelf();
}
}  // namespace

void MagnetManager::PullCoins() {
    engine::Transform* runner = GameConstantValues::PlayerTrans.get();
    if (!runner || !CoinsTarget) return;
    runtime().system<engine::PhysicsWorld>().overlapSphere(runner->position(), radiusMagnet, nearby);
    for (engine::Collider* collider : nearby)
        if (pullable(collider->gameObject())) SetupCoins(collider->gameObject(), *CoinsTarget);
    nearby.clear();
}

void MagnetManager::Awake() {
    // Reserved once, so a pull never grows the list.
    nearby.reserve(kNearbyRoom);
}

void MagnetManager::FixedUpdate() {
    const engine::Time& time = runtime().time();
    if (!power_up_bar::TickDue(time, oldTime)) return;
    PullCoins();
    if (!power_up_bar::Drain(MagnetBooster.get(), time, FillSpeed)) StopMagnet();
}
