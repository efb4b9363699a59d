#pragma once
// A particle emitter. Headless it keeps time only: it plays for `duration` seconds (over and
// over when looping) and counts as playing until its last particles have lived `startLifetime`
// after emission stops. The desktop renderer draws from these values. Becoming active plays it
// when playOnAwake; becoming inactive stops and clears it.

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace engine {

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
    float emissionRate = 10;  // particles per second
    int burstCount = 0;       // particles emitted at once on play

    // Operations act on this system and, withChildren, on every system below its object.
    void play(bool withChildren = true);
    void stop(bool withChildren = true);   // emission ends; live particles finish
    void clear(bool withChildren = true);  // live particles vanish
    bool isPlaying(bool withChildren = true) const;
    bool isEmitting() const { return emitting_; }
    float time() const { return time_; }   // seconds into the current cycle

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    template <class Fn>
    void forEach(bool withChildren, Fn fn);

    bool emitting_ = false;
    float time_ = 0;
    float aliveFor_ = 0;  // live particles remain this long after emission stopped
};

}  // namespace engine
