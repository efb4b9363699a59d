#include "track/coins_particel_effect.h"

#include <vector>

#include "platform/engine/log.h"
#include "platform/engine/runtime.h"

bool CoinsParticelEffect::MakeCoin() {
    if (!coinImage) {
        engine::log("Coin stream ", gameObject().name(), " has no coin image");
        return false;
    }
    engine::GameObject& coin = runtime().instantiate(*coinImage, &transform());
    coin.setActive(true);
    temp = &coin;
    return true;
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

void CoinsParticelEffect::StopEmeitting() {
    stopCoroutine(emitting);
    const std::vector<engine::Transform*> coins = transform().children();
    for (size_t i = 1; i < coins.size(); ++i) {
        coins[i]->gameObject().setActive(false);
        runtime().destroy(coins[i]->gameObject());
    }
}
