/*
 * Finds the counter once in Awake, restarts from the parent's position at each enable, and flies a
 * step per frame. The counter's position is read afresh each time, so a moving one is still
 * followed.
 */
#include "track/simple_coins.h"

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/runtime.h"

void SimpleCoins::Awake() {
    engine::GameObject* counter = runtime().findWithTag("CoinTarget");
    target = counter ? &counter->transform() : nullptr;
    if (!target) engine::log("Flying coin finds no coin counter");
}

void SimpleCoins::OnEnable() {
    if (engine::Transform* parent = transform().parent()) transform().setPosition(parent->position());
}

void SimpleCoins::Update() {
    if (!target) return;
    step = speed * runtime().time().deltaTime;
    const engine::vec3 goal = target->position();
    transform().setPosition(engine::moveTowards(transform().position(), goal, step));
    dis = glm::distance(transform().position(), goal);
    // Half a unit away counts as arrived.
    if (dis < 0.5f) gameObject().setActive(false);
}
