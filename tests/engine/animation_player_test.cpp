/*
 * Checks the player that runs clips directly by name, without a state machine. Most tests move an
 * object along x with a clip one second long, so its position tells the clip's time. They cover
 * how a clip ends or wraps, queues and cross-fades, playing backwards, disabling, events and
 * automatic play. Others check that curves reach the right children, that unknown names are
 * logged, and that settled poses are not written again.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/animation/animation.h"
#include "platform/engine/log.h"
#include "platform/engine/stepping.h"

using namespace engine;

namespace {

// x goes 0 -> 10 over one second.
ClipHandle slide(const char* name, WrapMode mode = WrapMode::Default, float to = 10) {
    // The length is one second, so x is the clip's time multiplied by the last argument. A
    // negative one makes it easy to tell two clips apart by the sign of x.
    auto clip = std::make_shared<AnimationClip>(name, 1.0f, mode);
    clip->position({{0, vec3(0)}, {1, vec3(to, 0, 0)}});
    return clip;
}

// Counts how often an event reached it. The method is registered by name because clips refer to it
// by text.
struct Counter : Cloneable<Counter> {
    int hits = 0;
    Counter() { method<&Counter::Hit>("Hit"); }
    void Hit() { ++hits; }
};

// The order of the members matters: the object is made by the runtime and the player is added to
// the object.
struct PlayerTest : ::testing::Test {
    Runtime rt;
    GameObject& go = rt.createObject("Runner");
    Animation& anim = go.addComponent<Animation>();
    float x() const { return go.transform().localPosition().x; }
};

TEST_F(PlayerTest, OnceClipStopsAfterLengthOverSpeed) {
    for (float speed : {1.0f, 2.0f, 0.5f}) {
        SCOPED_TRACE(speed);
        anim.stop();
        anim.addClip(slide("Jump"));
        anim.state("Jump")->speed = speed;
        ASSERT_TRUE(anim.play("Jump"));
        // A clip of one second takes 1 / speed seconds: 1, 0.5 and 2 in the three passes. At 0.9
        // of that, x is 9; at 1.1 the clip has ended.
        const float runs = 1.0f / speed;
        seconds(rt, runs * 0.9f);
        EXPECT_TRUE(anim.isPlaying("Jump"));
        EXPECT_NEAR(x(), 9, 0.3f);
        seconds(rt, runs * 0.2f);
        EXPECT_FALSE(anim.isPlaying("Jump"));
        EXPECT_FALSE(anim.isPlaying());
        EXPECT_FLOAT_EQ(x(), 10);  // holds its last pose
        EXPECT_FLOAT_EQ(anim.state("Jump")->time, 0);  // and is rewound for the next play
    }
}

TEST_F(PlayerTest, LoopKeepsPlayingAndWraps) {
    anim.addClip(slide("Run", WrapMode::Loop));
    anim.play("Run");
    // Two and a half rounds leave the clip at 0.5, so x is 5.
    frames(rt, 125);  // 2.5 s
    EXPECT_TRUE(anim.isPlaying("Run"));
    EXPECT_NEAR(x(), 5, 0.01f);
}

TEST_F(PlayerTest, PlayerWrapModeAppliesToEveryClip) {
    // The clip brings the default mode, which leaves the choice to the player's own setting.
    anim.addClip(slide("Run"));
    anim.setWrapMode(WrapMode::Loop);
    anim.play("Run");
    // A clip played once would have ended after one second, so still playing at 1.5 s shows the
    // loop.
    seconds(rt, 1.5f);
    EXPECT_TRUE(anim.isPlaying());
    anim.setWrapMode(WrapMode::Once);
    // The mode is changed during play. By now the current round is also past its end, since 0.5 +
    // 0.6 = 1.1.
    seconds(rt, 0.6f);
    EXPECT_FALSE(anim.isPlaying());
}

TEST_F(PlayerTest, QueuedClipFollowsTheCurrentOne) {
    anim.addClip(slide("Turn", WrapMode::Once, 10));
    anim.addClip(slide("Run", WrapMode::Once, -10));
    anim.play("Turn");
    anim.playQueued("Run");
    seconds(rt, 0.9f);
    EXPECT_TRUE(anim.isPlaying("Turn"));
    EXPECT_FALSE(anim.isPlaying("Run"));
    // At 1.1 s the first clip has ended at 1.0 and the queued one has been running for about 0.1
    // s.
    seconds(rt, 0.2f);
    EXPECT_FALSE(anim.isPlaying("Turn"));
    EXPECT_TRUE(anim.isPlaying("Run"));
    EXPECT_TRUE(anim.isPlaying());  // never a frame with nothing playing in between
    // The queued clip is now about 0.6 s in, near x = -6, so the movement comes from it.
    seconds(rt, 0.5f);
    EXPECT_LT(x(), -3);
    seconds(rt, 0.6f);
    EXPECT_FALSE(anim.isPlaying());
}

TEST_F(PlayerTest, PlayingAnotherClipDropsTheQueue) {
    anim.addClip(slide("Turn"));
    anim.addClip(slide("Run"));
    anim.addClip(slide("Slide"));
    anim.play("Turn");
    anim.playQueued("Run");
    anim.play("Slide");
    // Slide has just ended. A queue that was still there would have Run playing at this moment.
    seconds(rt, 1.1f);
    EXPECT_FALSE(anim.isPlaying());
}

TEST_F(PlayerTest, RewindGoesBackToTheStart) {
    anim.addClip(slide("Run", WrapMode::Loop));
    anim.play("Run");
    seconds(rt, 0.5f);
    anim.rewind("Run");
    // The time is 0 right away, without a step, and the clip goes on playing from there.
    EXPECT_FLOAT_EQ(anim.state("Run")->time, 0);
    rt.step(0.1f);
    EXPECT_NEAR(x(), 1, 0.01f);
    EXPECT_TRUE(anim.isPlaying("Run"));
}

TEST_F(PlayerTest, NegativeSpeedPlaysBackwardsFromTheEnd) {
    anim.addClip(slide("Crash"));
    anim.state("Crash")->speed = -1;
    // With a negative speed, play begins at the clip's end, so after half a second x is 10 - 5 =
    // 5.
    anim.play("Crash");
    frames(rt, 25);  // 0.5 s
    EXPECT_NEAR(x(), 5, 0.01f);
    // At 0.9 s there is a tenth of the clip left to run; ten more frames take it past its start,
    // where it stops with x at 0.
    frames(rt, 20);
    EXPECT_TRUE(anim.isPlaying());
    frames(rt, 10);
    EXPECT_FALSE(anim.isPlaying());
    EXPECT_FLOAT_EQ(x(), 0);

    // A looping clip runs backwards through its wrap.
    anim.addClip(slide("Run", WrapMode::Loop));
    anim.state("Run")->speed = -2;
    anim.play("Run");
    frames(rt, 30);  // 1.0 -> -0.2 wraps to 0.8
    EXPECT_NEAR(x(), 8, 0.01f);
}

TEST_F(PlayerTest, DisabledPlayerFreezesEveryClipWhereItIs) {
    anim.addClip(slide("Run", WrapMode::Loop));
    anim.clip = slide("Idle", WrapMode::Loop);
    anim.play("Run");
    seconds(rt, 0.3f);
    anim.setEnabled(false);
    // The position is recorded after disabling and compared after half a second, in which neither
    // it nor the clip's time may move on.
    const float frozen = x();
    seconds(rt, 0.5f);
    EXPECT_FLOAT_EQ(x(), frozen);
    EXPECT_NEAR(anim.state("Run")->time, 0.3f, 1e-4f);
    anim.setEnabled(true);  // resumes; the default clip does not take over
    seconds(rt, 0.2f);
    EXPECT_TRUE(anim.isPlaying("Run"));
    EXPECT_FALSE(anim.isPlaying("Idle"));
    // The 0.3 s before the pause and 0.2 s after it make 0.5 s of playing.
    EXPECT_NEAR(x(), 5, 0.01f);
}

TEST_F(PlayerTest, CrossFadeBlendsAndEndsOnTheNewClip) {
    anim.addClip(slide("Run", WrapMode::ClampForever, 10));
    anim.addClip(slide("Slide", WrapMode::ClampForever, -10));
    anim.play("Run");
    // Run reaches x = 10 and goes on holding it, because ClampForever does not end. That gives the
    // fade a fixed pose to start from.
    seconds(rt, 1.0f);
    anim.crossFade("Slide", 0.4f);
    // Half way through the fade, Run gives 10 and Slide, 0.2 s in, gives -2, which blend to about
    // 4. Slide alone would be at -2, so a greater x shows Run still taking part.
    seconds(rt, 0.2f);
    EXPECT_TRUE(anim.isPlaying("Run"));
    EXPECT_GT(x(), -2);  // half way between the two poses
    EXPECT_LT(x(), 6);
    seconds(rt, 0.3f);
    EXPECT_FALSE(anim.isPlaying("Run"));
    EXPECT_TRUE(anim.isPlaying("Slide"));
    EXPECT_FLOAT_EQ(anim.state("Slide")->weight, 1);
    // Slide has been running for 0.5 s, fade included, which puts it at -5 once it is alone.
    EXPECT_NEAR(x(), -5, 0.01f);
}

TEST_F(PlayerTest, ClipFadingOutFinishesItsFadeWhenItsWrapModeChanges) {
    anim.addClip(slide("Run", WrapMode::Loop, 10));
    anim.addClip(slide("Jump", WrapMode::Once, -10));
    anim.play("Run");
    // 160 frames are 3.2 s, far beyond the clip's single length when the mode changes below.
    frames(rt, 160);  // deep into the loop
    anim.crossFade("Jump", 0.3f);
    anim.setWrapMode(WrapMode::Once);  // the run is past its end as a clip played once
    // After 0.1 s of a 0.3 s fade the outgoing clip must still count as playing. After 0.4 s in
    // total the fade is over and it is gone.
    frames(rt, 5);
    EXPECT_TRUE(anim.isPlaying("Run"));
    frames(rt, 15);
    EXPECT_FALSE(anim.isPlaying("Run"));
    EXPECT_TRUE(anim.isPlaying("Jump"));
}

TEST(AnimationPlayer, PlaysAutomaticallyOnActivationUnlessSwitchedOff) {
    for (bool automatic : {true, false}) {
        Runtime rt;
        GameObject& hurdle = rt.createObject("Hurdle");
        // Switched off while it is being set up, so that activation comes after the clip and the
        // flag are in place.
        hurdle.setActive(false);
        auto& anim = hurdle.addComponent<Animation>();
        anim.clip = slide("Down");
        anim.playAutomatically = automatic;
        hurdle.setActive(true);
        EXPECT_EQ(anim.isPlaying("Down"), automatic);
        // Automatic play has already added the default clip to the player; without it the list
        // stays empty until play() is called.
        EXPECT_EQ(anim.clipCount(), automatic ? 1 : 0);
        EXPECT_EQ(anim.play(), true);  // the default clip, added on demand
    }
}

TEST(AnimationPlayer, ChannelsReachChildrenAndMissingOnesAreLogged) {
    Runtime rt;
    GameObject& root = rt.createObject("Gate");
    GameObject& bar = rt.createObject("Bar", &root.transform());
    auto clip = std::make_shared<AnimationClip>("Open", 1.0f);
    clip->rotation({{0, vec3(0)}, {1, vec3(0, 0, 90)}}, "Bar");
    // This path matches no child. The test expects it to be logged while the curve for Bar still
    // runs.
    clip->scale({{0, vec3(1)}, {1, vec3(2)}}, "Missing/Part");
    auto& anim = root.addComponent<Animation>();
    anim.addClip(clip);
    LogCapture logs;
    anim.play("Open");
    seconds(rt, 0.5f);
    EXPECT_NEAR(bar.transform().localEulerAngles().z, 45, 0.01f);
    EXPECT_TRUE(logs.contains("Missing/Part"));
    // At 1.1 s the clip is over and the bar keeps its last angle.
    seconds(rt, 0.6f);
    EXPECT_NEAR(bar.transform().localEulerAngles().z, 90, 0.01f);
}

TEST(AnimationPlayer, EventAtAClipTimeCallsTheNamedMethod) {
    struct Case {
        WrapMode mode;
        float run;
        int hits;
    };
    // In 2.2 s a loop passes the event at 0.4 and 1.4, and the next would be at 2.4. Ping-pong
    // passes it forward at 0.4 and on the way back at 2 - 0.4 = 1.6. Played once, it passes it a
    // single time.
    for (Case c : {Case{WrapMode::Once, 2.0f, 1}, Case{WrapMode::Loop, 2.2f, 2}, Case{WrapMode::PingPong, 2.2f, 2}}) {
        SCOPED_TRACE(int(c.mode));
        Runtime rt;
        GameObject& go = rt.createObject("Button");
        auto& counter = go.addComponent<Counter>();
        auto clip = std::make_shared<AnimationClip>("Pulse", 1.0f, c.mode);
        clip->addEvent(0.4f, "Hit");
        auto& anim = go.addComponent<Animation>();
        anim.addClip(clip);
        anim.play("Pulse");
        // This stops one frame before the event at 0.4 s.
        seconds(rt, 0.38f);
        EXPECT_EQ(counter.hits, 0);
        seconds(rt, c.run - 0.38f);
        EXPECT_EQ(counter.hits, c.hits);
    }
}

TEST(AnimationPlayer, EventWithoutReceiverIsLogged) {
    Runtime rt;
    GameObject& go = rt.createObject("Button");
    auto clip = std::make_shared<AnimationClip>("Pulse", 1.0f);
    // An event at time 0 is due in the first step after play.
    clip->addEvent(0, "Nobody");
    auto& anim = go.addComponent<Animation>();
    anim.addClip(clip);
    LogCapture logs;
    anim.play("Pulse");
    rt.step(0.02f);
    EXPECT_TRUE(logs.contains("'Nobody'"));
}

TEST(AnimationPlayer, UnknownClipsAreLoggedAndIgnored) {
    Runtime rt;
    GameObject& go = rt.createObject("Runner");
    auto& anim = go.addComponent<Animation>();
    LogCapture logs;
    // The player has no clips and no default clip, so both forms of play return false and the
    // other calls must leave it idle.
    EXPECT_FALSE(anim.play("Fly"));
    anim.crossFade("Fly", 0.2f);
    anim.playQueued("Fly");
    anim.rewind("Fly");
    EXPECT_EQ(anim.state("Fly"), nullptr);
    EXPECT_FALSE(anim.play());
    anim.addClip(nullptr);
    rt.step(0.02f);
    EXPECT_FALSE(anim.isPlaying());
    EXPECT_TRUE(logs.contains("unknown clip 'Fly'"));
}

TEST(AnimationPlayer, CopiesFromATemplateAnimateTheirOwnTree) {
    Runtime rt;
    GameObject& original = rt.createObject("Hurdle");
    GameObject& part = rt.createObject("Part", &original.transform());
    auto& anim = original.addComponent<Animation>();
    auto clip = std::make_shared<AnimationClip>("Down", 1.0f);
    clip->position({{0, vec3(0)}, {1, vec3(0, -4, 0)}}, "Part");
    anim.addClip(clip);
    anim.clip = clip;
    anim.playAutomatically = false;
    // Stepping first gives the original the chance to tie its curves to its own Part. The copy
    // must not go on using that tie.
    rt.step(0.02f);  // the original has bound its curves

    GameObject& copy = rt.instantiate(original);
    auto* copied = copy.getComponent<Animation>();
    ASSERT_NE(copied, nullptr);
    copied->play("Down");
    seconds(rt, 1.1f);
    EXPECT_FLOAT_EQ(copy.transform().find("Part")->localPosition().y, -4);
    // Had the copy kept the original's target, this part would have moved to -4 as well.
    EXPECT_FLOAT_EQ(part.transform().localPosition().y, 0);
}

TEST(AnimationPlayer, HandlerDeactivatingItsObjectMidFrameIsSafe) {
    // The handler switches off its own object from inside the frame that is calling it.
    struct Hider : Cloneable<Hider> {
        Hider() { method<&Hider::Hide>("Hide"); }
        void Hide() { gameObject().setActive(false); }
    };
    Runtime rt;
    GameObject& a = rt.createObject("A");
    GameObject& b = rt.createObject("B");
    // Both objects hide themselves in the same frame, so the set of active players changes while
    // it is being worked through. The event lies at 0.5 s, the clip's very end.
    for (GameObject* go : {&a, &b}) {
        go->addComponent<Hider>();
        auto clip = std::make_shared<AnimationClip>("Close", 0.5f);
        clip->addEvent(0.5f, "Hide");
        auto& anim = go->addComponent<Animation>();
        anim.addClip(clip);
        anim.play("Close");
    }
    seconds(rt, 0.6f);
    EXPECT_FALSE(a.activeSelf());
    EXPECT_FALSE(b.activeSelf());
    // A few more frames run with both objects inactive, to bring out anything left over from them.
    frames(rt, 3);
}

}  // namespace

namespace {

TEST(AnimationPlayer, HeldPoseIsNotRewrittenAndLongLoopsKeepTheirPlace) {
    Runtime rt;
    GameObject& go = rt.createObject("Button");
    auto hold = std::make_shared<AnimationClip>("Hold", 1.0f, WrapMode::ClampForever);
    hold->scale({{0, vec3(1)}, {0.5f, vec3(2)}});
    auto& anim = go.addComponent<Animation>();
    anim.addClip(hold);
    anim.play("Hold");
    // 0.6 s is past the last key at 0.5, so the pose no longer changes although the clip itself
    // lasts a full second.
    frames(rt, 30);
    const uint32_t version = go.transform().version();
    frames(rt, 10);
    // The version goes up when the transform is written, so an equal number shows that the held
    // pose was not set again.
    EXPECT_EQ(go.transform().version(), version);  // nothing moved, nothing written

    // A very long running time is folded back to its place in the loop; near 100000 a float moves
    // in steps of about 0.008, too coarse for smooth motion. A short time such as 5.25 is left
    // alone, and a clip played once is not folded, because its time has to stay past the end.
    EXPECT_NEAR(foldRunningTime(100000.25f, 1, WrapMode::Loop), 0.25f, 0.01f);
    EXPECT_FLOAT_EQ(foldRunningTime(5.25f, 1, WrapMode::Loop), 5.25f);
    EXPECT_FLOAT_EQ(foldRunningTime(100000.25f, 1, WrapMode::Once), 100000.25f);
}

}  // namespace
