/*
 * Checks the animator's state machine by stepping a runtime by hand in frames of 0.02 s and
 * looking at the state's name and the object's transform. Most controllers are built from short
 * scale clips, so one number tells which state is showing and how far it has run. Setting a
 * parameter usually takes effect at the next step, which is why the tests step before they check
 * the state. Further tests cover events, restarting, wrong names, copied objects and controllers
 * extended after they were assigned.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/animation/animator.h"
#include "platform/engine/log.h"
#include "platform/engine/stepping.h"

using namespace engine;

namespace {

// The scale is uniform, so reading x is enough. With equal ends the clip holds a constant, which
// some tests use as a mark for the state being shown.
ClipHandle scaleClip(const char* name, float from, float to, float length) {
    auto clip = std::make_shared<AnimationClip>(name, length);
    clip->scale({{0, vec3(from)}, {length, vec3(to)}});
    return clip;
}

// A panel that grows open, waits, and shrinks shut on "TriClose", switching itself off.
AnimatorControllerHandle panelController() {
    auto c = std::make_shared<AnimatorController>("Panel");
    // Open is added first and is where the animator starts. Its way to Shown has no condition and
    // is taken when the clip reaches its end, at normalised time 1. An empty source name means
    // from any state, so the triggers work from Shown as well as from Open.
    c->addParameter("TriOpen", AnimatorParameterType::Trigger)
        .addParameter("TriClose", AnimatorParameterType::Trigger)
        .addState({"Open", scaleClip("PanelOpen", 0, 1, 0.25f)})
        .addState({"Shown", scaleClip("PanelShown", 1, 1, 1), 1, true})
        .addState({"Close", scaleClip("PanelClose", 1, 0, 0.25f), 1, false, StateEndAction::DeactivateObject})
        .addTransition({"Open", "Shown", {}, true, 1})
        .addTransition({"", "Open", {{"TriOpen"}}})
        .addTransition({"", "Close", {{"TriClose"}}});
    return c;
}

// The members are initialised in the order they are declared, and each initialiser uses the one
// before it, so the order must stay. The object and the animator belong to the runtime; the
// fixture holds just references.
struct AnimatorTest : ::testing::Test {
    Runtime rt;
    GameObject& panel = rt.createObject("Shop");
    Animator& animator = panel.addComponent<Animator>();
    AnimatorTest() { animator.setController(panelController()); }
    float scale() const { return panel.transform().localScale().x; }
};

TEST_F(AnimatorTest, OpensThenCloseTriggerDeactivatesAtTheStatesEnd) {
    EXPECT_EQ(animator.currentStateName(), "Open");
    // Six frames are 0.12 s of a 0.25 s opening: 0.12 / 0.25 = 0.48.
    frames(rt, 6);
    EXPECT_NEAR(scale(), 0.48f, 0.01f);
    // Sixteen frames make 0.32 s, past the end of Open, so the move to Shown has happened without
    // a trigger.
    frames(rt, 10);
    EXPECT_EQ(animator.currentStateName(), "Shown");
    EXPECT_FLOAT_EQ(scale(), 1);

    animator.setTrigger("TriClose");
    // The trigger is taken up in this step, not in the call that sets it.
    rt.step(0.02f);
    EXPECT_EQ(animator.currentStateName(), "Close");
    frames(rt, 10);  // 0.2 s into a 0.25 s close
    EXPECT_TRUE(panel.activeSelf());
    EXPECT_LT(scale(), 0.3f);
    // The close has now run for 0.28 s, longer than its 0.25 s. The scale of 0 checked below shows
    // that the last pose was written before the object went inactive.
    frames(rt, 4);
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_FLOAT_EQ(scale(), 0);

    // Shown again, it starts over from its opening.
    panel.setActive(true);
    // The state is back at Open as soon as the object is activated, before a frame has passed.
    EXPECT_EQ(animator.currentStateName(), "Open");
    frames(rt, 6);
    EXPECT_NEAR(scale(), 0.48f, 0.01f);
}

TEST_F(AnimatorTest, TriggerIsConsumedByTheTransitionItFires) {
    // After 0.4 s the panel has opened and waits in Shown, from where the trigger can be seen to
    // open it again.
    frames(rt, 20);
    animator.setTrigger("TriOpen");
    rt.step(0.02f);
    EXPECT_EQ(animator.currentStateName(), "Open");
    // Had the trigger stayed set, the transition from any state would have pulled Shown back to
    // Open.
    frames(rt, 20);
    EXPECT_EQ(animator.currentStateName(), "Shown");  // not re-opened again and again

    // A trigger no transition can take waits until one can.
    animator.play("Open");
    animator.setTrigger("TriOpen");
    rt.step(0.02f);
    EXPECT_EQ(animator.currentStateName(), "Open");
    // Open does not restart itself through the any-state transition, so the trigger is still
    // pending here. Without the reset it would fire once Shown is reached.
    animator.resetTrigger("TriOpen");
    frames(rt, 20);
    EXPECT_EQ(animator.currentStateName(), "Shown");
}

TEST(Animator, BoolsAndFloatsDriveTransitionsWithCrossFade) {
    Runtime rt;
    GameObject& button = rt.createObject("DoubleIt");
    // The three states hold the constant scales 1, 2 and 4, so the scale names the state, and a
    // value in between shows a blend.
    auto c = std::make_shared<AnimatorController>("Button");
    c->addParameter("Idle", AnimatorParameterType::Bool)
        .addParameter("Level", AnimatorParameterType::Float, 0)
        .addState({"Pulse", scaleClip("Pulse", 1, 1, 1), 1, true})
        .addState({"Still", scaleClip("Still", 2, 2, 1), 1, true})
        .addState({"Big", scaleClip("Big", 4, 4, 1), 1, true})
        .addTransition({"Pulse", "Still", {{"Idle", ConditionMode::If}}, false, 1, 0.2f})
        .addTransition({"Still", "Pulse", {{"Idle", ConditionMode::IfNot}}})
        .addTransition({"Pulse", "Big", {{"Level", ConditionMode::Greater, 0.5f}}});
    auto& animator = button.addComponent<Animator>();
    animator.setController(c);

    // The transition to Still does not wait for the clip's end and fades over 0.2 s, so one step
    // is enough to start it.
    animator.setBool("Idle", true);
    EXPECT_TRUE(animator.getBool("Idle"));
    rt.step(0.02f);
    EXPECT_TRUE(animator.isInTransition());
    frames(rt, 5);  // half of the 0.2 s fade
    // Half way from 1 to 2 is 1.5. One frame moves the fade by 0.02 / 0.2 = 0.1, so the tolerance
    // allows about a frame either way.
    EXPECT_NEAR(button.transform().localScale().x, 1.5f, 0.11f);
    // Twelve frames, 0.24 s, are more than the fade takes.
    frames(rt, 6);
    EXPECT_TRUE(animator.isInState("Still"));
    EXPECT_FLOAT_EQ(button.transform().localScale().x, 2);

    animator.setBool("Idle", false);
    // The way back has no fade time, so a single step completes it.
    rt.step(0.02f);
    EXPECT_TRUE(animator.isInState("Pulse"));
    // The condition is greater than 0.5: at 0.4 the state stays, at 0.6 it changes.
    animator.setFloat("Level", 0.4f);
    rt.step(0.02f);
    EXPECT_TRUE(animator.isInState("Pulse"));
    animator.setFloat("Level", 0.6f);
    rt.step(0.02f);
    EXPECT_TRUE(animator.isInState("Big"));
}

TEST(Animator, EventAtAClipTimeCallsTheNamedMethodOnce) {
    // The event carries a name as text, so the component registers its method under that name for
    // the call to find it.
    struct Reveal : Cloneable<Reveal> {
        int calls = 0;
        Reveal() { method<&Reveal::CallOpen>("CallOpen"); }
        void CallOpen() { ++calls; }
    };
    Runtime rt;
    GameObject& go = rt.createObject("Panel");
    auto& reveal = go.addComponent<Reveal>();
    auto clip = std::make_shared<AnimationClip>("Open", 0.5f);
    clip->addEvent(0.3f, "CallOpen");
    auto c = std::make_shared<AnimatorController>();
    c->addState({"Open", clip});
    go.addComponent<Animator>().setController(c);
    // Fourteen frames end at 0.28 s, just before the event at 0.3 s; two more reach 0.32 s and
    // pass it.
    frames(rt, 14);
    EXPECT_EQ(reveal.calls, 0);
    frames(rt, 2);
    EXPECT_EQ(reveal.calls, 1);
    frames(rt, 50);  // the state holds its end; the event does not repeat
    EXPECT_EQ(reveal.calls, 1);
}

TEST(Animator, StartRunMoveRestartsEachTimeItIsEnabledAndFreezesAtSpeedZero) {
    Runtime rt;
    GameObject& camera = rt.createObject("Main Camera");
    auto move = std::make_shared<AnimationClip>("StartRun", 0.5f);
    move->position({{0, vec3(1, 3, -5)}, {0.5f, vec3(0, 2, -3)}});
    auto c = std::make_shared<AnimatorController>("Camera");
    c->addState({"StartRun", move});
    auto& animator = camera.addComponent<Animator>();
    // Disabled before the controller is assigned, so that assigning it does not start the move.
    animator.setEnabled(false);
    animator.setController(c);
    rt.step(0.02f);
    EXPECT_EQ(camera.transform().localPosition(), vec3(0));  // disabled: nothing moves

    animator.setEnabled(true);
    // 25 frames are 0.5 s, the clip's whole length, so the camera stands on the last key.
    frames(rt, 25);
    EXPECT_NEAR(camera.transform().localPosition().z, -3, 1e-4f);
    animator.setEnabled(false);
    camera.transform().setLocalPosition(vec3(7));
    frames(rt, 5);
    EXPECT_EQ(camera.transform().localPosition(), vec3(7));  // left where the game put it

    // Enabling starts the state from its beginning. The speed is set to 0 before the next step, so
    // the first key is written and the time does not advance.
    animator.setEnabled(true);
    animator.speed = 0;
    frames(rt, 5);
    EXPECT_NEAR(camera.transform().localPosition().z, -5, 1e-4f);  // back at the start, frozen
    camera.transform().setLocalPosition(vec3(2));  // a frozen animator lets the game place things
    frames(rt, 3);
    EXPECT_EQ(camera.transform().localPosition(), vec3(2));
    animator.speed = 1;
    // From the frozen start, 0.24 s of 0.5 s is 0.48 of the way: -5 + 0.48 * 2 = -4.04.
    frames(rt, 12);
    EXPECT_NEAR(camera.transform().localPosition().z, -4, 0.05f);

    animator.rebind();
    EXPECT_FLOAT_EQ(animator.currentNormalizedTime(), 0);
}

TEST(Animator, RestartPutsParametersBackToTheirDefaults) {
    Runtime rt;
    GameObject& go = rt.createObject("VideoIcon");
    auto c = std::make_shared<AnimatorController>();
    c->addParameter("Idle", AnimatorParameterType::Bool).addParameter("Count", AnimatorParameterType::Int, 3);
    // A state may have no clip; this test is about parameters alone.
    c->addState({"Pulse", nullptr});
    auto& animator = go.addComponent<Animator>();
    animator.setController(c);
    animator.setBool("Idle", true);
    animator.setInteger("Count", 9);
    // The Bool was added without a default and goes back to false; Count goes back to the 3 given
    // when it was added.
    animator.rebind();
    EXPECT_FALSE(animator.getBool("Idle"));
    EXPECT_EQ(animator.getInteger("Count"), 3);
}

TEST(Animator, BadNamesAndAMissingControllerAreLoggedNotFatal) {
    Runtime rt;
    GameObject& go = rt.createObject("Button");
    auto& animator = go.addComponent<Animator>();
    // The capture has to exist before the calls whose messages are looked for.
    LogCapture logs;
    animator.setTrigger("TriClose");
    EXPECT_FALSE(animator.getBool("Play"));
    animator.play("Open");
    rt.step(0.02f);
    EXPECT_TRUE(logs.contains("without a controller"));
    EXPECT_EQ(animator.currentStateName(), "");

    auto c = std::make_shared<AnimatorController>("Button");
    c->addParameter("Play", AnimatorParameterType::Bool).addState({"Idle", nullptr});
    // One transition leads to a state that does not exist and the other asks for a parameter that
    // does not exist. Both are reported when the controller is assigned.
    c->addTransition({"Idle", "Nowhere", {}}).addTransition({"", "Idle", {{"Missing"}}});
    animator.setController(c);
    EXPECT_TRUE(logs.contains("unknown state"));
    EXPECT_TRUE(logs.contains("unknown parameter 'Missing'"));
    animator.setTrigger("Play");  // a bool, not a trigger
    EXPECT_TRUE(logs.contains("setTrigger of bool parameter 'Play'"));
    // The transition to the unknown state has no conditions, yet the animator is still in Idle
    // after 60 frames.
    frames(rt, 60);
    EXPECT_TRUE(animator.isInState("Idle"));
}

TEST(Animator, CopiesFromATemplateRunOnTheirOwnObject) {
    Runtime rt;
    GameObject& original = rt.createObject("Panel");
    original.addComponent<Animator>().setController(panelController());
    GameObject& copy = rt.instantiate(original);
    frames(rt, 20);
    // Both panels are in Shown by now, and the trigger is set on the copy's animator alone. If
    // state or target were shared, the original would shrink too.
    copy.getComponent<Animator>()->setTrigger("TriClose");
    frames(rt, 15);
    EXPECT_FALSE(copy.activeSelf());
    EXPECT_TRUE(original.activeSelf());
    EXPECT_FLOAT_EQ(original.transform().localScale().x, 1);
}

}  // namespace

namespace {

TEST(Animator, PicksUpWhatIsAddedToItsControllerLater) {
    Runtime rt;
    GameObject& go = rt.createObject("Panel");
    auto c = std::make_shared<AnimatorController>("Panel");
    auto& animator = go.addComponent<Animator>();
    // The controller is still empty when it is assigned. The states, the parameter and the
    // transition arrive afterwards through the same shared pointer, and no second setController
    // follows.
    animator.setController(c);
    c->addParameter("TriClose", AnimatorParameterType::Trigger)
        .addState({"Shown", scaleClip("Shown", 1, 1, 1), 1, true})
        .addState({"Close", scaleClip("Close", 1, 0, 0.2f), 1, false, StateEndAction::DeactivateObject})
        .addTransition({"", "Close", {{"TriClose"}}});
    animator.setTrigger("TriClose");
    // Fifteen frames are 0.3 s, enough for the close of 0.2 s to end and switch the object off.
    frames(rt, 15);
    EXPECT_FALSE(go.activeSelf());
}

}  // namespace
