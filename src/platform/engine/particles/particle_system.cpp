/*
 * Runs an emitter as a clock instead of a list of particles: Update advances the play time, while
 * play, stop and clear set the marks it is compared with. particleAt rebuilds a particle from its
 * number and emission time, so its direction stays the same from frame to frame.
 */
#include "platform/engine/particles/particle_system.h"

#include <algorithm>

#include "platform/engine/game_object.h"
#include "platform/engine/runtime.h"

namespace engine {

namespace {
// A well-mixed 32-bit hash, so every particle's direction follows from its number alone.
uint32_t mix(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}
// Keeps the top 24 bits, which a float holds exactly, so the result stays in [0, 1) and cannot
// round up to 1.
float unit(uint32_t bits) { return float(bits >> 8) * (1.0f / 16777216.0f); }
}  // namespace

template <class Self, class Fn>
void ParticleSystem::forEach(Self& root, bool withChildren, Fn fn) {
    fn(root);
    if (!withChildren) return;
    // Depth first through the object's descendants; each object's systems before its children.
    auto visit = [&](auto& self, const Transform& t) -> void {
        // Starts at the children, since fn has already run on root.
        for (Transform* child : t.children()) {
            const GameObject& go = child->gameObject();
            for (size_t i = 0; i < go.componentCount(); ++i)
                if (auto* ps = dynamic_cast<Self*>(go.component(i))) fn(*ps);
            self(self, *child);
        }
    };
    visit(visit, root.transform());
}

void ParticleSystem::play(bool withChildren) {
    forEach(*this, withChildren, [](ParticleSystem& ps) {
        // A system on an inactive object cannot play; one that is emitting carries on.
        if (!ps.gameObject().activeInHierarchy() || ps.isEmitting()) return;
        ps.active_ = true;
        ps.elapsed_ = 0;
        ps.clearedAt_ = -kForever;
        ps.emitEnd_ = ps.loop ? kForever : std::max(ps.duration, 0.0f);
    });
}

void ParticleSystem::stop(bool withChildren) {
    forEach(*this, withChildren, [](ParticleSystem& ps) {
        // Emission needs elapsed_ below emitEnd_, so making them equal ends it at once, while
        // alive() counts startLifetime from here.
        if (ps.isEmitting()) ps.emitEnd_ = ps.elapsed_;
    });
}

void ParticleSystem::clear(bool withChildren) {
    forEach(*this, withChildren, [](ParticleSystem& ps) {
        // While emitting, the clock runs on and only earlier particles are hidden; once emission
        // is over nothing can follow, so the system goes idle.
        ps.clearedAt_ = ps.elapsed_;
        if (!ps.isEmitting()) ps.active_ = false;
    });
}

bool ParticleSystem::alive() const { return active_ && elapsed_ < emitEnd_ + std::max(startLifetime, 0.0f); }

bool ParticleSystem::isPlaying(bool withChildren) const {
    bool playing = false;
    forEach(*this, withChildren, [&](const ParticleSystem& ps) { playing = playing || ps.alive(); });
    return playing;
}

float ParticleSystem::time() const {
    if (!isEmitting()) return 0;
    // A looping 5 second system reads 2 at 12 seconds.
    return loop && duration > 0 ? std::fmod(elapsed_, duration) : elapsed_;
}

Particle ParticleSystem::particleAt(uint32_t index, float emittedAt, vec3 origin, quat rotation) const {
    const uint32_t h = mix(index * 0x9e3779b9U ^ randomSeed);
    // A direction inside the cone around up, spread evenly over its cap.
    const float cosMax = std::cos(glm::radians(std::clamp(coneAngle, 0.0f, 180.0f)));
    // Cap area grows evenly with the cosine, so an even draw does not crowd the axis: a coneAngle
    // of 60 has cosMax 0.5, and a draw of 0.5 gives cosTheta 0.75.
    const float cosTheta = 1 - unit(h) * (1 - cosMax);
    const float sinTheta = std::sqrt(std::max(0.0f, 1 - cosTheta * cosTheta));
    const float phi = unit(mix(h)) * 6.2831853f;
    const vec3 direction = rotation * vec3(sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi));
    const float age = elapsed_ - emittedAt;
    vec4 color = startColor;
    // forEachParticle returns early unless startLifetime is positive, which this division relies
    // on.
    color.a *= std::clamp(1 - age / startLifetime, 0.0f, 1.0f);
    return {origin + direction * (startSpeed * age), startSize, color, age, direction * startSpeed};
}

void ParticleSystem::Update() {
    if (!active_) return;
    elapsed_ += runtime().time().deltaTime;
    if (!alive()) active_ = false;
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) play(false);
}

void ParticleSystem::OnDisable() {
    active_ = false;
    elapsed_ = 0;
}

}  // namespace engine
