#pragma once
// A stream of small coin images that fly from here to the coin counter, one every 0.1 s; the
// images that have arrived are sent again.

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"

class CoinsParticelEffect : public engine::Cloneable<CoinsParticelEffect> {
public:
    // Template of one flying coin (carries a SimpleCoins).
    engine::Ref<engine::GameObject> coinImage;

    // Makes `count` coins ahead of the first stream, so streaming allocates nothing.
    void Prepare(int count);
    void StartEmeitting();
    void StopEmeitting();

private:
    engine::Routine<> Emit();
    bool MakeCoin();

    engine::Ref<engine::GameObject> temp;
    engine::RoutineHandle emitting;
};
