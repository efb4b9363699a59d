#include "track/coins_particel_effect.h"

#include <vector>

#include "platform/engine/log.h"
#include "platform/engine/runtime.h"

bool CoinsParticelEffect::MakeCoin() {
    if (!coinImage) {
        engine::log("Coin stream ", gameObject().name(), " has no coin image");
        return false;
    }
    // A coin that has arrived flies again; a new one only when all are on their way.
    engine::GameObject* coin = nullptr;
    for (engine::Transform* child : transform().children())
        if (&child->gameObject() != coinImage.get() && !child->gameObject().activeSelf()) {
            coin = &child->gameObject();
            break;
        }
    if (!coin) coin = &runtime().instantiate(*coinImage, &transform());
    coin->setActive(true);
    temp = coin;
    return true;
}

void CoinsParticelEffect::Prepare(int count) {
    if (!coinImage) {
        engine::log("Coin stream ", gameObject().name(), " has no coin image");
        return;
    }
    for (int i = 0; i < count; ++i) runtime().instantiate(*coinImage, &transform()).setActive(false);
}

void CoinsParticelEffect::StartEmeitting() {
    stopCoroutine(emitting);
    if (MakeCoin()) emitting = startCoroutine(Emit());
}

engine::Routine<> CoinsParticelEffect::Emit() {
    for (;;) {
        co_await engine::WaitForSeconds(0.1f);
        if (!MakeCoin()) co_return;
        temp->transform().setPosition(transform().position());
    }
}

// Every coin but the first child (in the scene, the template) is switched off, kept for the next.
void CoinsParticelEffect::StopEmeitting() {
    stopCoroutine(emitting);
    const std::vector<engine::Transform*>& coins = transform().children();
    for (size_t i = 1; i < coins.size(); ++i) coins[i]->gameObject().setActive(false);
}
