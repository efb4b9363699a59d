/*
 * Checks when the runtime calls the hooks of components as objects are activated, updated, changed
 * and destroyed. Probes write each hook to a shared journal under their name, and a probe's react
 * function lets a test change the scene from inside a hook. Tests build objects, usually empty the
 * journal, act or step, then compare the lines. Much depends on whether a change is made inside or
 * outside a frame: destruction, for instance, is immediate outside but waits for the end of the
 * running pass inside. The final test counts hook calls directly, without probes.
 */
#include <gtest/gtest.h>

#include "platform/engine/log.h"
#include "platform/engine/stepping.h"
#include "probe.h"

using namespace engine;
using probe::journal;
using probe::Lines;
using probe::Probe;

namespace {

struct Lifecycle : ::testing::Test {
    Runtime rt;
    // The journal outlives a test, so lines left by the previous one are dropped first.
    void SetUp() override { journal.take(); }

    // root (two probes) -> a -> a1, and root -> b, built inactive.
    GameObject& tree() {
        // The batch holds back Awake and OnEnable until it ends. By then the root is inactive, so
        // no hook runs and a test can still change flags or set react before the first activation.
        // The children keep their own active flag and wake as soon as the root does.
        rt.beginCreationBatch();
        auto& root = rt.createObject("root");
        root.addComponent<Probe>("root.1");
        root.addComponent<Probe>("root.2");
        auto& a = rt.createObject("a", &root.transform());
        a.addComponent<Probe>();
        rt.createObject("a1", &a.transform()).addComponent<Probe>();
        rt.createObject("b", &root.transform()).addComponent<Probe>();
        root.setActive(false);
        rt.endCreationBatch();
        return root;
    }
};

TEST_F(Lifecycle, ActivationRunsOwnComponentsFirstThenDownTheTree) {
    auto& root = tree();
    EXPECT_TRUE(journal.take().empty());

    root.setActive(true);
    // Each component gets Awake and OnEnable back to back before the next one is touched, so
    // root.1 is enabled while root.2 has not woken yet.
    EXPECT_EQ(journal.take(), (Lines{"root.1:Awake", "root.1:OnEnable", "root.2:Awake", "root.2:OnEnable", "a:Awake",
                                     "a:OnEnable", "a1:Awake", "a1:OnEnable", "b:Awake", "b:OnEnable"}));
    root.setActive(false);
    EXPECT_EQ(journal.take(),
              (Lines{"root.1:OnDisable", "root.2:OnDisable", "a:OnDisable", "a1:OnDisable", "b:OnDisable"}));
    root.setActive(true);  // Awake only once
    EXPECT_EQ(journal.take(), (Lines{"root.1:OnEnable", "root.2:OnEnable", "a:OnEnable", "a1:OnEnable", "b:OnEnable"}));
}

TEST_F(Lifecycle, InactiveChildAndDisabledComponentStayQuietUntilTheirTurn) {
    auto& root = tree();
    auto& a = *root.transform().find("a");
    // Set while the root is inactive, so it has no effect yet; it makes the later activation skip
    // a together with a1 below it.
    a.gameObject().setActive(false);
    root.transform().find("b")->gameObject().getComponent<Probe>()->setEnabled(false);

    root.setActive(true);
    // A disabled component still wakes; it is enabled only with its flag.
    EXPECT_EQ(journal.take(), (Lines{"root.1:Awake", "root.1:OnEnable", "root.2:Awake", "root.2:OnEnable", "b:Awake"}));
    EXPECT_FALSE(a.gameObject().activeInHierarchy());

    a.gameObject().setActive(true);
    // Becoming active for the first time brings the Awake that the root's activation left out, for
    // a and a1 alike.
    EXPECT_EQ(journal.take(), (Lines{"a:Awake", "a:OnEnable", "a1:Awake", "a1:OnEnable"}));
    EXPECT_TRUE(root.transform().find("a/a1")->gameObject().activeInHierarchy());
}

TEST_F(Lifecycle, StartRunsOnceBeforeTheFirstUpdateOrFixedUpdate) {
    struct Case {
        float dt;
        Lines firstFrame;
    };
    const Case cases[] = {
        {0.01f, {"p:Start", "p:Update", "p:LateUpdate"}},                       // no physics step
        {0.02f, {"p:Start", "p:FixedUpdate", "p:Update", "p:LateUpdate"}},
        {0.04f, {"p:Start", "p:FixedUpdate", "p:FixedUpdate", "p:Update", "p:LateUpdate"}},
    };
    for (const Case& c : cases) {
        Runtime runtime;
        runtime.createObject("p").addComponent<Probe>();
        journal.take();
        // Start precedes the physics steps of its first frame too, and two steps in 0.04 s still
        // bring one Start.
        runtime.step(c.dt);
        EXPECT_EQ(journal.take(), c.firstFrame) << "dt " << c.dt;
        runtime.step(c.dt);
        EXPECT_TRUE(probe::only(journal.take(), "Start").empty());
    }
}

TEST_F(Lifecycle, ComponentAddedDuringUpdateStartsNextFrame) {
    auto& host = rt.createObject("host");
    host.addComponent<Probe>().react = [](Probe& p, std::string_view hook) {
        // The lookup keeps later Updates from creating a second object.
        if (hook == "Update" && !p.runtime().find("late"))
            p.runtime().createObject("late").addComponent<Probe>();
    };
    journal.take();
    rt.step(0.01f);
    // The new object wakes at once, inside the host's Update, but gets neither Update nor
    // LateUpdate in this frame because it has not started.
    EXPECT_EQ(journal.take(), (Lines{"host:Start", "host:Update", "late:Awake", "late:OnEnable", "host:LateUpdate"}));
    rt.step(0.01f);  // the accumulator now holds one physics step
    EXPECT_EQ(journal.take(), (Lines{"late:Start", "host:FixedUpdate", "late:FixedUpdate", "host:Update", "late:Update",
                                     "host:LateUpdate", "late:LateUpdate"}));
}

TEST_F(Lifecycle, CallbacksChangingTheSceneDuringAPassLeaveTheLoopIntact) {
    // first deactivates second, destroys third and creates a fourth during its Update.
    auto& first = rt.createObject("first");
    Probe& firstProbe = first.addComponent<Probe>();
    auto& second = rt.createObject("second");
    second.addComponent<Probe>();
    auto& third = rt.createObject("third");
    third.addComponent<Probe>();
    rt.createObject("third-child", &third.transform()).addComponent<Probe>();
    Ref<GameObject> thirdRef = third;
    firstProbe.react = [&](Probe& p, std::string_view hook) {
        // Frame 1 is left alone so that the first three objects and the child have started before
        // the scene changes in frame 2.
        if (hook != "Update" || p.runtime().time().frameCount != 2) return;
        second.setActive(false);
        p.runtime().destroy(third);
        EXPECT_TRUE(thirdRef);  // destroy takes effect at the end of the pass
        p.runtime().createObject("fourth").addComponent<Probe>();
    };
    rt.step(0.01f);
    journal.take();

    rt.step(0.01f);
    // Deactivation works at once, so second is skipped although its turn was still to come.
    // Destruction waits, so third and its child still get this Update, but no LateUpdate. The
    // lines are read without taking them, because three filters look at the same frame.
    EXPECT_EQ(probe::only(journal.lines, "Update"), (Lines{"first:Update", "third:Update", "third-child:Update"}));
    EXPECT_EQ(probe::only(journal.lines, "OnDestroy"), (Lines{"third:OnDestroy", "third-child:OnDestroy"}));
    EXPECT_EQ(probe::only(journal.lines, "LateUpdate"), (Lines{"first:LateUpdate"}));
    EXPECT_FALSE(thirdRef);
    journal.take();
    rt.step(0.01f);
    // The object created in frame 2 joins the updates one frame later.
    EXPECT_EQ(probe::only(journal.take(), "Update"), (Lines{"first:Update", "fourth:Update"}));
}

TEST_F(Lifecycle, ObjectDeactivatingItselfInOnEnableStopsTheRestOfTheActivation) {
    auto& root = tree();
    // getComponent returns root.1, the first of the two probes.
    root.getComponent<Probe>()->react = [](Probe& p, std::string_view hook) {
        if (hook == "OnEnable") p.gameObject().setActive(false);
    };
    root.setActive(true);
    // The deactivation takes hold inside the OnEnable call, so root.1 gets its OnDisable and the
    // activation ends there: root.2 and the children do not even wake.
    EXPECT_EQ(journal.take(), (Lines{"root.1:Awake", "root.1:OnEnable", "root.1:OnDisable"}));
    EXPECT_FALSE(root.activeInHierarchy());
    EXPECT_FALSE(root.transform().find("a")->gameObject().activeInHierarchy());
}

TEST_F(Lifecycle, DestroyRunsOnDisableThenOnDestroyWithChildrenAndRefsTestGone) {
    auto& root = tree();
    root.setActive(true);
    journal.take();
    Ref<GameObject> rootRef = root;
    Ref<Transform> a1 = root.transform().find("a/a1");
    Ref<Probe> probeRef = root.getComponent<Probe>();

    rt.destroy(root);  // outside a frame: at once
    // Two full passes over the tree: everything is disabled before anything is destroyed, so while
    // an OnDestroy runs, no component of the tree is still enabled.
    EXPECT_EQ(journal.take(), (Lines{"root.1:OnDisable", "root.2:OnDisable", "a:OnDisable", "a1:OnDisable",
                                     "b:OnDisable",
                                     "root.1:OnDestroy", "root.2:OnDestroy", "a:OnDestroy", "a1:OnDestroy",
                                     "b:OnDestroy"}));
    // References to the object, to a child's transform and to a component all read as empty once
    // the tree is gone.
    EXPECT_FALSE(rootRef);
    EXPECT_FALSE(a1);
    EXPECT_FALSE(probeRef);
    EXPECT_EQ(rt.objectCount(), 0u);
}

TEST_F(Lifecycle, ComponentDestroyedDuringAPassIsGoneAtItsEnd) {
    auto& go = rt.createObject("go");
    auto& keep = go.addComponent<Probe>("keep");
    auto& doomed = go.addComponent<Probe>("doomed");
    Ref<Probe> doomedRef = doomed;
    keep.react = [&](Probe& p, std::string_view hook) {
        // doomed comes after keep on the same object and is removed when the Update pass ends,
        // which is why it has no LateUpdate line.
        if (hook == "Update" && doomedRef) p.runtime().destroy(*doomedRef);
    };
    rt.step(0.01f);
    EXPECT_FALSE(doomedRef);
    EXPECT_EQ(go.componentCount(), 1u);
    EXPECT_EQ(probe::only(journal.take(), "LateUpdate"), (Lines{"keep:LateUpdate"}));
}

TEST_F(Lifecycle, DestroyAskedForInsideAnAwakeOutsideAFrameWaitsForTheCallbackToReturn) {
    Ref<GameObject> made;
    {
        // The batch delays Awake until react is set; without it the object would wake as the probe
        // is added, and the request to destroy would not be made.
        rt.beginCreationBatch();
        auto& go = rt.createObject("self-destructing");
        go.addComponent<Probe>().react = [](Probe& p, std::string_view hook) {
            if (hook == "Awake") p.runtime().destroy(p.gameObject());
            if (hook == "OnEnable") p.note("still-alive");
        };
        made = go;
        // Awake runs in here and asks for destruction. The object still gets its OnEnable, and it
        // is gone by the time this call returns, so go must not be used afterwards.
        rt.endCreationBatch();
    }
    EXPECT_FALSE(made);
    EXPECT_EQ(journal.take(), (Lines{"self-destructing:Awake", "self-destructing:OnEnable",
                                     "self-destructing:still-alive", "self-destructing:OnDisable",
                                     "self-destructing:OnDestroy"}));
}

TEST_F(Lifecycle, DelayedDestroyEndsOnTheFirstFrameAfterTheDelay) {
    auto& go = rt.createObject("timed");
    go.addComponent<Probe>();
    Ref<GameObject> ref = go;
    rt.destroy(go, 0.1f);
    // Four frames of 0.02 s reach 0.08 s, short of the delay; the fifth reaches 0.1 s.
    frames(rt, 4);
    EXPECT_TRUE(ref);
    rt.step(0.02f);
    EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, ExceptionInAHookIsLoggedAndTheFrameGoesOn) {
    LogCapture log;
    auto& go = rt.createObject("thrower");
    go.addComponent<Probe>().react = [](Probe&, std::string_view hook) {
        if (hook == "Update") throw std::runtime_error("broken update");
    };
    rt.createObject("after").addComponent<Probe>();
    rt.step(0.01f);
    EXPECT_TRUE(log.contains("broken update"));
    // The component that threw stays in the loop and gets its LateUpdate, as does the object after
    // it.
    EXPECT_EQ(probe::only(journal.take(), "LateUpdate"), (Lines{"thrower:LateUpdate", "after:LateUpdate"}));
}

}  // namespace

namespace {

struct Counter : Component {
    int ticks = 0;
    // Waits before it counts, so starting it adds nothing and each later frame adds one.
    Routine<> Count() {
        while (true) {
            co_await NextFrame{};
            ++ticks;
        }
    }
};

TEST_F(Lifecycle, ParentCallbacksSeeTheChildrenAsTheyWillBe) {
    auto& root = tree();
    auto& a = root.transform().find("a")->gameObject();
    // Added while the tree is inactive, so the component wakes together with the root's
    // activation.
    auto& counter = a.addComponent<Counter>();
    bool childActiveInParentEnable = false;
    // Runs in the root's OnEnable, before any child has woken. The child already reads as active,
    // which lets the parent start a routine on it, and hiding b here means that b is not woken at
    // all, as the journal shows.
    root.getComponent<Probe>()->react = [&](Probe& p, std::string_view hook) {
        if (hook != "OnEnable") return;
        childActiveInParentEnable = a.activeInHierarchy();
        counter.startCoroutine(counter.Count());                           // a child's routine
        p.transform().find("b")->gameObject().setActive(false);           // hide a child first
    };
    root.setActive(true);
    EXPECT_TRUE(childActiveInParentEnable);
    EXPECT_EQ(journal.take(), (Lines{"root.1:Awake", "root.1:OnEnable", "root.2:Awake", "root.2:OnEnable", "a:Awake",
                                     "a:OnEnable", "a1:Awake", "a1:OnEnable"}));
    frames(rt, 2);
    // The routine started before its own component woke, and it still ticks once in both frames.
    EXPECT_EQ(counter.ticks, 2);
}

}  // namespace

namespace {

// Hooks declared in different places of a class tree: each must still be called.
struct Ticks : Component {
    int fixed = 0, update = 0, late = 0;
};
struct UpdatesOnly : Ticks {
    void Update() override { ++update; }
};
// Declares no hook itself; Update comes from its base and has to be found there.
struct InheritsUpdate : UpdatesOnly {};
// The overrides are private, so they can be reached through the virtual functions of the base but
// not by naming them from outside the class.
struct HidesItsHooks : Cloneable<HidesItsHooks, Ticks> {
private:
    void FixedUpdate() override { ++fixed; }
    void LateUpdate() override { ++late; }
};

TEST(FrameHooks, EveryOverriddenHookIsCalledWhereverItIsDeclared) {
    Runtime rt;
    auto& inherits = rt.createObject("a").addComponent<InheritsUpdate>();
    auto& hides = rt.createObject("b").addComponent<HidesItsHooks>();
    // Covers a component made by copying as well as one made by addComponent: both must be entered
    // for the same hooks.
    GameObject& copy = rt.instantiate(hides.gameObject());
    auto* copied = copy.getComponent<HidesItsHooks>();
    // A frame of 0.02 s holds exactly one physics step, so each counter ends at 1.
    rt.step(0.02f);
    EXPECT_EQ(inherits.update, 1);
    EXPECT_EQ(hides.fixed, 1);
    EXPECT_EQ(hides.late, 1);
    EXPECT_EQ(copied->fixed, 1);
    EXPECT_EQ(copied->late, 1);
}

}  // namespace
