/*
 * Starts the particle systems on an object's direct children together, and judges by the first
 * child whether the burst is still running.
 */
#include "track/particle_playing.h"

#include "platform/engine/game_object.h"
#include "platform/engine/particles/particle_system.h"

bool ParticlePlaying::IsPlay() const {
    const engine::Transform* first = transform().child(0);
    const auto* particles = first ? first->gameObject().getComponent<engine::ParticleSystem>() : nullptr;
    // Without a first child or its system the burst counts as free.
    return particles && particles->isPlaying();
}

void ParticlePlaying::Play(bool /*isCoins*/) {
    for (engine::Transform* child : transform().children())
        if (auto* particles = child->gameObject().getComponent<engine::ParticleSystem>()) particles->play();
}
