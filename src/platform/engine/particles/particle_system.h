#pragma once
// A particle emitter. It plays for `duration` seconds (cycle after cycle when looping), emitting
// `burstCount` particles at the start of each cycle and `emissionRate` per second throughout;
// it counts as playing until its last particles have lived `startLifetime` after emission ends.
// Particles are not stored: forEachParticle works out the live ones from the play time, so the
// desktop renderer can draw them and headless runs only keep time. Becoming active plays it when
// playOnAwake; becoming inactive stops and clears it.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/transform.h"

namespace engine {

struct Particle {
    vec3 position;  // world space
    float size;
    vec4 color;     // alpha fades out over the particle's life
    float age;      // seconds since it was emitted
    vec3 velocity;  // world units (screen pixels on a screen) a second
};

class ParticleSystem : public Cloneable<ParticleSystem> {
public:
    ParticleSystem() = default;

    float duration = 5;
    bool loop = true;
    bool playOnAwake = true;
    float startLifetime = 0;  // seconds a particle lives
    float startSpeed = 5;
    float startSize = 1;
    vec4 startColor{1, 1, 1, 1};
    float emissionRate = 10;  // particles per second while emitting
    int burstCount = 0;       // particles emitted at once at the start of each cycle
    int maxParticles = 1000;  // the newest ones are kept
    float coneAngle = 25;     // degrees around the object's up axis that particles fly within
    uint32_t randomSeed = 1;

    // Operations act on this system and, withChildren, on every system below its object.
    void play(bool withChildren = true);
    void stop(bool withChildren = true);   // emission ends; live particles finish
    void clear(bool withChildren = true);  // live particles vanish
    bool isPlaying(bool withChildren = true) const;
    bool isEmitting() const { return active_ && elapsed_ < emitEnd_; }
    float time() const;  // seconds into the current cycle while emitting, else 0

    // Calls fn(const Particle&) for each live particle, oldest first. Allocates nothing.
    template <class Fn>
    void forEachParticle(Fn&& fn) const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    // Runs fn on `root` and, withChildren, on every system below its object.
    template <class Self, class Fn>
    static void forEach(Self& root, bool withChildren, Fn fn);
    bool alive() const;
    Particle particleAt(uint32_t index, float emittedAt, vec3 origin, quat rotation) const;

    static constexpr float kForever = std::numeric_limits<float>::infinity();
    bool active_ = false;
    float elapsed_ = 0;            // seconds since play
    float emitEnd_ = kForever;     // elapsed time at which emission ends
    float clearedAt_ = -kForever;  // particles emitted before this were cleared
};

template <class Fn>
void ParticleSystem::forEachParticle(Fn&& fn) const {
    if (!active_ || startLifetime <= 0 || maxParticles <= 0) return;
    const float now = elapsed_;
    const float from = std::max({now - startLifetime, clearedAt_, 0.0f});
    const float to = std::min(now, emitEnd_);
    if (to < from) return;
    const vec3 origin = transform().position();
    const quat rotation = transform().rotation();
    // Bursts at each cycle start, then the steady stream, each limited to the newest.
    if (burstCount > 0) {
        const int n = std::min(burstCount, maxParticles);
        const bool cycles = loop && duration > 0;
        float c = cycles ? std::ceil(from / duration) : 0;
        for (int guard = 0; guard < 64; ++guard, c += 1) {
            const float at = cycles ? c * duration : 0;
            if (at > to) break;
            if (at >= from)
                for (int k = 0; k < n; ++k)
                    fn(particleAt(uint32_t(c) * 7919u + uint32_t(k) + 0x9e37u, at, origin, rotation));
            if (!cycles) break;
        }
    }
    if (emissionRate > 0) {
        const double step = 1.0 / double(emissionRate);
        double first = std::ceil(double(from) / step);
        const double last = std::floor(double(to) / step);
        first = std::max(first, last - double(maxParticles) + 1);
        for (double i = first; i <= last; i += 1)
            fn(particleAt(uint32_t(int64_t(i)), float(i * step), origin, rotation));
    }
}

}  // namespace engine
