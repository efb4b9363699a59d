/*
 * Runs particle systems at 0.02 s a frame and asks when they count as playing and how many
 * particles they hold. Systems are built inside a creation batch, or on an inactive object, so
 * that settings are in place before activation can start them. Once played, a system that does not
 * loop counts as playing for its duration plus startLifetime, unless it is stopped and cleared or
 * deactivated earlier.
 */
#include <gtest/gtest.h>

#include "platform/engine/particles/particle_system.h"
#include "platform/engine/stepping.h"

using namespace engine;

namespace {

TEST(ParticleSystem, StopsAfterItsDurationUnlessLooping) {
    struct Case {
        bool loop;
        float lifetime;
        float stillPlayingAt;
        float stoppedAt;  // < 0: never within the run
    };
    // Emission lasts 1 s and the lifetime is added to it: with 0.5 s the system still plays at 1.4
    // s and has stopped at 1.6 s.
    for (Case c : {Case{false, 0, 0.9f, 1.1f}, Case{false, 0.5f, 1.4f, 1.6f}, Case{true, 0.5f, 3.0f, -1}}) {
        SCOPED_TRACE(::testing::Message() << c.loop << " " << c.lifetime);
        Runtime rt;
        rt.beginCreationBatch();
        GameObject& go = rt.createObject("Burst");
        auto& ps = go.addComponent<ParticleSystem>();
        ps.duration = 1;
        ps.loop = c.loop;
        ps.startLifetime = c.lifetime;
        ps.playOnAwake = false;
        rt.endCreationBatch();
        EXPECT_FALSE(ps.isPlaying());
        ps.play();
        // Seconds to frames: 0.9 / 0.02 is 45. The added 0.5 rounds, as truncation could lose a
        // frame to a quotient just below that.
        frames(rt, int(c.stillPlayingAt / 0.02f + 0.5f));
        EXPECT_TRUE(ps.isPlaying());
        if (c.stoppedAt > 0) {
            frames(rt, int((c.stoppedAt - c.stillPlayingAt) / 0.02f + 0.5f));
            EXPECT_FALSE(ps.isPlaying());
        }
    }
}

TEST(ParticleSystem, PlaysOnActivationAndStopsWhenDeactivated) {
    Runtime rt;
    GameObject& go = rt.createObject("Reborn");
    go.setActive(false);
    auto& ps = go.addComponent<ParticleSystem>();
    ps.loop = false;
    ps.play();  // inactive: refused
    EXPECT_FALSE(ps.isPlaying());
    go.setActive(true);
    EXPECT_TRUE(ps.isPlaying());
    go.setActive(false);
    EXPECT_FALSE(ps.isPlaying());
}

TEST(ParticleSystem, ChildrenFollowThePlayStopAndQueryOfTheirParent) {
    Runtime rt;
    rt.beginCreationBatch();
    GameObject& burst = rt.createObject("EatCoins");
    auto& top = burst.addComponent<ParticleSystem>();
    GameObject& spark = rt.createObject("Spark", &burst.transform());
    auto& child = spark.addComponent<ParticleSystem>();
    for (ParticleSystem* ps : {&top, &child}) {
        ps->playOnAwake = false;
        ps->loop = false;
        ps->startLifetime = 1;
    }
    // The top system ends at 1 + 1 = 2 s, the spark at 3 + 1 = 4 s, so at 2.2 s the two forms of
    // isPlaying() differ.
    child.duration = 3;
    top.duration = 1;
    rt.endCreationBatch();
    EXPECT_FALSE(top.isPlaying());
    top.play();
    EXPECT_TRUE(child.isPlaying());
    frames(rt, 110);  // 2.2 s: the top one is done, the spark still emits
    EXPECT_FALSE(top.isPlaying(false));
    EXPECT_TRUE(top.isPlaying());
    top.stop();  // emission ends, live particles finish
    EXPECT_TRUE(child.isPlaying());
    // Reaches the spark as well: with emission already stopped, removing its particles leaves
    // nothing to wait for.
    top.clear();
    EXPECT_FALSE(top.isPlaying());
}

}  // namespace

namespace {

struct Emitter {
    Runtime rt;
    // Owned by rt, so it is good only as long as this Emitter.
    ParticleSystem* ps;
    explicit Emitter(vec3 at) {
        rt.beginCreationBatch();
        GameObject& go = rt.createObject("Sparkle");
        go.transform().setPosition(at);
        ps = &go.addComponent<ParticleSystem>();
        ps->playOnAwake = false;
        ps->loop = false;
        ps->duration = 1;
        ps->startLifetime = 1;
        ps->startSpeed = 2;
        ps->coneAngle = 0;
        rt.endCreationBatch();
    }
    int count() const {
        int n = 0;
        ps->forEachParticle([&](const Particle&) { ++n; });
        return n;
    }
};

TEST(ParticleSystem, BurstParticlesFlyOutAndFade) {
    Emitter e(vec3(1, 2, 3));
    e.ps->emissionRate = 0;
    e.ps->burstCount = 10;
    e.ps->play();
    frames(e.rt, 25);  // 0.5 s
    int n = 0;
    e.ps->forEachParticle([&](const Particle& p) {
        ++n;
        EXPECT_NEAR(p.position.y, 3, 1e-3f);  // straight up at 2 u/s
        EXPECT_NEAR(p.position.x, 1, 1e-3f);
        // Alpha falls with age: 0.5 s into a life of 1 s leaves half.
        EXPECT_NEAR(p.color.a, 0.5f, 1e-3f);
    });
    EXPECT_EQ(n, 10);
    frames(e.rt, 30);
    EXPECT_EQ(e.count(), 0);
    frames(e.rt, 50);  // past duration + lifetime
    EXPECT_FALSE(e.ps->isPlaying());
}

TEST(ParticleSystem, StreamKeepsTheParticlesOfOneLifetimeUpToItsCap) {
    Emitter e(vec3(0));
    e.ps->emissionRate = 20;
    e.ps->startLifetime = 0.5f;
    e.ps->loop = true;
    e.ps->play();
    frames(e.rt, 50);
    // 20 a second living 0.5 s make 10 alive, and the 1 s run is long enough to reach that. One
    // either way allows for a birth or death on the frame edge.
    EXPECT_NEAR(e.count(), 10, 1);
    e.ps->maxParticles = 4;
    // The lower cap acts at once, with no step in between.
    EXPECT_EQ(e.count(), 4);
    e.ps->clear();
    EXPECT_EQ(e.count(), 0);
    EXPECT_TRUE(e.ps->isPlaying());  // still emitting
    frames(e.rt, 5);
    EXPECT_GT(e.count(), 0);
}

}  // namespace
