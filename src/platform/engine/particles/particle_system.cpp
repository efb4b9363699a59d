#include "platform/engine/particles/particle_system.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/runtime.h"

namespace engine {

template <class Fn>
void ParticleSystem::forEach(bool withChildren, Fn fn) {
    fn(*this);
    if (!withChildren) return;
    // Depth first through the object's descendants; each object's systems before its children.
    auto visit = [&](auto& self, Transform& t) -> void {
        for (Transform* child : t.children()) {
            GameObject& go = child->gameObject();
            for (size_t i = 0; i < go.componentCount(); ++i)
                if (auto* ps = dynamic_cast<ParticleSystem*>(go.component(i))) fn(*ps);
            self(self, *child);
        }
    };
    visit(visit, transform());
}

void ParticleSystem::play(bool withChildren) {
    forEach(withChildren, [](ParticleSystem& ps) {
        // A system on an inactive object cannot play.
        if (!ps.gameObject().activeInHierarchy()) return;
        if (!ps.emitting_) ps.time_ = 0;
        ps.emitting_ = true;
        ps.aliveFor_ = 0;
    });
}

void ParticleSystem::stop(bool withChildren) {
    forEach(withChildren, [](ParticleSystem& ps) {
        if (ps.emitting_) ps.aliveFor_ = ps.startLifetime;
        ps.emitting_ = false;
        ps.time_ = 0;
    });
}

void ParticleSystem::clear(bool withChildren) {
    forEach(withChildren, [](ParticleSystem& ps) { ps.aliveFor_ = 0; });
}

bool ParticleSystem::isPlaying(bool withChildren) const {
    bool playing = false;
    const_cast<ParticleSystem*>(this)->forEach(withChildren, [&](ParticleSystem& ps) {
        playing = playing || ps.emitting_ || ps.aliveFor_ > 0;
    });
    return playing;
}

void ParticleSystem::Update() {
    const float dt = runtime().time().deltaTime;
    if (emitting_) {
        time_ += dt;
        if (time_ >= duration) {
            if (loop && duration > 0) {
                time_ -= duration * std::floor(time_ / duration);
            } else {
                emitting_ = false;
                time_ = 0;
                aliveFor_ = startLifetime;
            }
        }
    } else if (aliveFor_ > 0) {
        aliveFor_ = std::max(aliveFor_ - dt, 0.0f);
    }
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) play(false);
}

void ParticleSystem::OnDisable() {
    emitting_ = false;
    time_ = 0;
    aliveFor_ = 0;
}

}  // namespace engine
