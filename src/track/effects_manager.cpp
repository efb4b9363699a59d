/*
 * Plays pooled particle bursts, skipping objects that are gone or still busy. Reveal bursts are
 * moved under the item they belong to and played directly; pickup bursts go through playAt, which
 * places a free ParticlePlaying in the world and starts it.
 */
#include "track/effects_manager.h"

#include "platform/engine/particles/particle_system.h"
#include "track/particle_playing.h"

namespace {
// The first burst of the pool that is free, or nullptr when all are still playing.
ParticlePlaying* freeBurst(const std::vector<engine::Ref<engine::GameObject>>& pool) {
    for (const auto& object : pool)
        if (object)
            if (auto* burst = object->getComponent<ParticlePlaying>(); burst && !burst->IsPlay()) return burst;
    return nullptr;
}

void playAt(const std::vector<engine::Ref<engine::GameObject>>& pool, engine::vec3 pointShow) {
    if (ParticlePlaying* burst = freeBurst(pool)) {
        burst->transform().setPosition(pointShow);
        burst->Play(true);
    }
}
}  // namespace

void EffectsManager::PlayEffectCoin(engine::GameObject& parent) {
    for (const auto& object : listPerSpawnCoins) {
        auto* particles = object ? object->getComponent<engine::ParticleSystem>() : nullptr;
        if (!particles || particles->isPlaying()) continue;
        engine::Transform& t = object->transform();
        // The burst stays under this item until a later reveal takes it, so offset and scale are
        // reset against the new parent each time.
        t.setParent(&parent.transform(), false);
        t.setLocalPosition(engine::vec3(0));
        t.setLocalScale(engine::vec3(1));
        particles->play();
        return;
    }
}

void EffectsManager::PlayEffectEatCoins(engine::vec3 pointShow) { playAt(listPerEatCoins, pointShow); }

void EffectsManager::PlayEffectEatApple(engine::vec3 pointShow) { playAt(listPerEatApples, pointShow); }
