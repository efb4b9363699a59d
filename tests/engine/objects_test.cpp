/*
 * Exercises copying, searching, destroying, reparenting and scene loading, with a fresh Runtime
 * for each test. Probe components write their hooks to a journal shared by the tests, as name:hook
 * lines; a test empties it with take() after the setup, acts, and compares what was added since.
 * The Scenes fixture adds two registered scenes. A load asked for between frames normally acts at
 * once, one asked for inside a frame waits for its end, and a background load needs steps to get
 * through.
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

// A component with scene references inside and outside its own tree.
struct Holder : Cloneable<Holder> {
    int value = 1;
    std::string text = "plain";
    Ref<Transform> eye;          // inside the copied tree
    Ref<GameObject> self;        // the holder's own object
    Ref<Probe> probe;            // a component inside the tree
    Ref<GameObject> outside;     // not part of the tree: stays as it is
};

struct Objects : ::testing::Test {
    Runtime rt;
    void SetUp() override { journal.take(); }
};

TEST_F(Objects, CopyOfATemplateRemapsReferencesInsideTheTreeOnly) {
    auto& world = rt.createObject("world");
    auto& tmpl = rt.createObject("Coin");
    tmpl.setTag("Coin");
    tmpl.setLayer(5);
    tmpl.transform().setLocalPosition({1, 2, 3});
    auto& eye = rt.createObject("Eye", &tmpl.transform());
    auto& holder = tmpl.addComponent<Holder>();
    holder.value = 7;
    holder.text = "copied";
    holder.eye = eye.transform();
    holder.self = tmpl;
    // The "eye" given here, not the object's name "Eye", is what the journal shows, for the copy
    // too.
    holder.probe = eye.addComponent<Probe>("eye");
    holder.outside = world;
    tmpl.setActive(false);  // templates usually sit inactive in the scene
    // Drops what building the template wrote, so that the last check sees the copy's hooks alone.
    journal.take();

    auto& parent = rt.createObject("parent");
    parent.transform().setPosition({10, 0, 0});
    // The copy keeps the template's local position under its new parent: (1, 2, 3) below a parent
    // at (10, 0, 0) lands at (11, 2, 3).
    GameObject& copy = rt.instantiate(tmpl, &parent.transform());
    copy.setActive(true);

    auto* h = copy.getComponent<Holder>();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->value, 7);
    EXPECT_EQ(h->text, "copied");
    EXPECT_EQ(copy.tag(), "Coin");
    EXPECT_EQ(copy.layer(), 5);
    EXPECT_EQ(copy.transform().localPosition(), vec3(1, 2, 3));
    EXPECT_EQ(copy.transform().position(), vec3(11, 2, 3));
    Transform* copiedEye = copy.transform().find("Eye");
    ASSERT_NE(copiedEye, nullptr);
    EXPECT_EQ(h->eye.get(), copiedEye);
    EXPECT_EQ(h->self.get(), &copy);
    EXPECT_EQ(h->probe.get(), copiedEye->gameObject().getComponent<Probe>());
    EXPECT_EQ(h->outside.get(), &world);
    // The template is untouched and still points at its own tree.
    EXPECT_EQ(holder.eye.get(), &eye.transform());
    EXPECT_FALSE(tmpl.activeSelf());
    // The copy's creation steps ran; the inactive template's never did.
    EXPECT_EQ(journal.take(), (Lines{"eye:Awake", "eye:OnEnable"}));
}

TEST_F(Objects, CopyPlacedInsideItsOwnTemplateCopiesTheOriginalTreeOnce) {
    auto& tmpl = rt.createObject("T");
    rt.createObject("child", &tmpl.transform());
    // T ends up with the child and the copy, the copy with a child only. Were the copy attached
    // before T's children are walked, it would be copied into itself.
    GameObject& copy = rt.instantiate(tmpl, &tmpl.transform());
    EXPECT_EQ(tmpl.transform().childCount(), 2u);
    EXPECT_EQ(copy.transform().childCount(), 1u);
}

TEST_F(Objects, FindingByTagPathAndType) {
    auto& root = rt.createObject("Root");
    auto& mid = rt.createObject("Mid", &root.transform());
    auto& leaf = rt.createObject("Leaf", &mid.transform());
    auto& cam = rt.createObject("Camera");
    cam.setTag("MainCamera");
    auto& leafProbe = leaf.addComponent<Probe>();
    auto& rootHolder = root.addComponent<Holder>();

    EXPECT_EQ(rt.findWithTag("MainCamera"), &cam);
    EXPECT_EQ(rt.find("Root/Mid/Leaf"), &leaf);
    // The leading slash ties the path to a root object; without it, as in the next check, the path
    // may start further down the tree.
    EXPECT_EQ(rt.find("/Mid"), nullptr);  // not a root object
    EXPECT_EQ(rt.find("Mid/Leaf"), &leaf);
    EXPECT_EQ(root.getComponentInChildren<Probe>(), &leafProbe);
    EXPECT_EQ(leaf.getComponentInParent<Holder>(), &rootHolder);
    EXPECT_EQ(rt.findObjectOfType<Probe>(), &leafProbe);

    // Switching Mid off hides Leaf too, though Leaf's own flag is not touched. Plain searches pass
    // over it; findAnywhere and a true argument take inactive objects in.
    mid.setActive(false);
    EXPECT_EQ(rt.find("Root/Mid/Leaf"), nullptr);
    EXPECT_EQ(rt.findAnywhere("Root/Mid/Leaf"), &leaf);
    EXPECT_EQ(root.getComponentInChildren<Probe>(), nullptr);
    EXPECT_EQ(root.getComponentInChildren<Probe>(true), &leafProbe);
    EXPECT_EQ(rt.findObjectOfType<Probe>(), nullptr);
    EXPECT_EQ(rt.findObjectOfType<Probe>(true), &leafProbe);
    cam.setActive(false);
    EXPECT_EQ(rt.findWithTag("MainCamera"), nullptr);
}

TEST_F(Objects, ObjectsAskedToBeDestroyedAreNoLongerFoundDuringThePass) {
    auto& root = rt.createObject("Root");
    auto& leaf = rt.createObject("Leaf", &root.transform());
    leaf.addComponent<Probe>();
    auto& killer = rt.createObject("Killer").addComponent<Probe>();
    // Starts as true so that the test also fails if the Update hook never runs.
    bool foundAfterDestroy = true;
    killer.react = [&](Probe& p, std::string_view hook) {
        if (hook != "Update") return;
        // Destroying the root takes its child along: the leaf's Probe must be out of the search at
        // once, which leaves the killer as the only answer. After the step just one object
        // remains.
        p.runtime().destroy(root);
        foundAfterDestroy = p.runtime().findObjectOfType<Probe>() != &killer;
    };
    rt.step(0.01f);
    EXPECT_FALSE(foundAfterDestroy);
    EXPECT_EQ(rt.objectCount(), 1u);
}

TEST_F(Objects, ReparentingKeepsOrResetsTheWorldPlacement) {
    auto& parent = rt.createObject("parent");
    parent.transform().setPosition({5, 0, 0});
    parent.transform().setLocalEulerAngles({0, 90, 0});
    parent.transform().setLocalScale(vec3(2));

    struct Case {
        bool worldStays;
        vec3 local;
    };
    // The child starts at world (6, 0, 0), one unit along x from the parent. Kept in place, that
    // offset turns back by 90 degrees onto z and halves under the scale of 2: (0, 0, 0.5).
    // Otherwise (6, 0, 0) is read as local: doubled to 12, turned from +x to -z and moved by 5, it
    // gives (5, 0, -12).
    for (const Case& c : {Case{true, {0, 0, 0.5f}}, Case{false, {6, 0, 0}}}) {
        auto& child = rt.createObject("child");
        child.transform().setPosition({6, 0, 0});
        child.transform().setParent(&parent.transform(), c.worldStays);
        const vec3 local = child.transform().localPosition();
        EXPECT_NEAR(glm::distance(local, c.local), 0, 1e-5) << c.worldStays;
        if (c.worldStays) EXPECT_NEAR(glm::distance(child.transform().position(), vec3(6, 0, 0)), 0, 1e-5);
        else EXPECT_NEAR(glm::distance(child.transform().position(), vec3(5, 0, -12)), 0, 1e-5);
    }
}

TEST_F(Objects, MovingUnderAnInactiveParentDisablesTheObject) {
    auto& hidden = rt.createObject("hidden");
    hidden.setActive(false);
    auto& mover = rt.createObject("mover");
    mover.addComponent<Probe>();
    journal.take();
    mover.transform().setParent(&hidden.transform());
    EXPECT_EQ(journal.take(), (Lines{"mover:OnDisable"}));
    // A null parent makes it a root object again. Only OnEnable comes back: Awake is not repeated.
    mover.transform().setParent(nullptr);
    EXPECT_EQ(journal.take(), (Lines{"mover:OnEnable"}));
}

// ---- scenes -------------------------------------------------------------------------------

struct Scenes : Objects {
    // Set while Loading is built. As a Ref it can be asked later whether its object is still
    // alive.
    Ref<GameObject> kept;
    void SetUp() override {
        Objects::SetUp();
        rt.scenes().add("Loading", [this](Runtime& r) {
            auto& screen = r.createObject("screen");
            screen.addComponent<Probe>();
            rt.createObject("bar", &screen.transform()).addComponent<Probe>();
            auto& holder = r.createObject("holder");
            holder.addComponent<Probe>();
            r.dontDestroyOnLoad(holder);
            kept = holder;
        });
        rt.scenes().add("Gameplay", [](Runtime& r) { r.createObject("track").addComponent<Probe>(); });
    }
};

TEST_F(Scenes, LoadDestroysTheOldSceneAndKeepsObjectsMarkedToLive) {
    ASSERT_TRUE(rt.scenes().loadScene("Loading"));
    EXPECT_EQ(rt.scenes().activeSceneName(), "Loading");
    frames(rt, 2);
    journal.take();

    ASSERT_TRUE(rt.scenes().loadScene(1));
    // The old tree is disabled as a whole before any of it is destroyed, and only then is the new
    // scene built. The holder has no line here, for it lives on undisturbed.
    EXPECT_EQ(journal.take(), (Lines{"screen:OnDisable", "bar:OnDisable", "screen:OnDestroy", "bar:OnDestroy",
                                     "track:Awake", "track:OnEnable"}));
    EXPECT_TRUE(kept);
    EXPECT_TRUE(kept->activeInHierarchy());
    EXPECT_EQ(rt.find("screen"), nullptr);
    EXPECT_NE(rt.find("track"), nullptr);
    EXPECT_EQ(rt.scenes().activeSceneBuildIndex(), 1);
}

TEST_F(Scenes, LoadAskedForDuringAFrameHappensAtItsEnd) {
    rt.scenes().loadScene("Loading");
    auto* screen = rt.find("screen")->getComponent<Probe>();
    screen->react = [](Probe& p, std::string_view hook) {
        if (hook == "Update") p.runtime().scenes().loadScene("Gameplay");
    };
    journal.take();
    rt.step(0.01f);
    const Lines lines = journal.take();
    // The load asked for in Update does not cut the frame short: the old scene's objects still get
    // LateUpdate. The new track comes last, and no further hook reaches it in this frame.
    EXPECT_EQ(probe::only(lines, "LateUpdate"), (Lines{"screen:LateUpdate", "bar:LateUpdate", "holder:LateUpdate"}));
    EXPECT_EQ(lines.back(), "track:OnEnable");
}

TEST_F(Scenes, BackgroundLoadHoldsActivationAtNinetyPercent) {
    rt.scenes().loadScene("Loading");
    auto load = rt.scenes().loadSceneAsync("Gameplay");
    ASSERT_TRUE(load);
    load->allowSceneActivation = false;
    float last = -1;
    for (int i = 0; i < 20; ++i) {
        rt.step(0.02f);
        EXPECT_GE(load->progress(), last);
        EXPECT_LE(load->progress(), 0.9f);
        last = load->progress();
    }
    EXPECT_FLOAT_EQ(load->progress(), 0.9f);
    EXPECT_FALSE(load->isDone());
    EXPECT_NE(rt.find("screen"), nullptr);

    load->allowSceneActivation = true;
    rt.step(0.02f);
    EXPECT_TRUE(load->isDone());
    EXPECT_FLOAT_EQ(load->progress(), 1.0f);
    EXPECT_EQ(rt.find("screen"), nullptr);
    EXPECT_NE(rt.find("track"), nullptr);
    EXPECT_TRUE(kept);
}

TEST_F(Scenes, LoadingTheSceneAHeldLoadBringsInLetsThatLoadThroughOnce) {
    rt.scenes().loadScene("Loading");
    auto load = rt.scenes().loadSceneAsync("Gameplay");
    load->allowSceneActivation = false;
    frames(rt, 8);
    ASSERT_NE(rt.find("screen"), nullptr);
    journal.take();

    // Between frames this would normally load at once. With the same scene already held, it
    // releases that load instead, so the swap waits for the next step, though the test never sets
    // allowSceneActivation back.
    rt.scenes().loadScene("Gameplay");
    EXPECT_NE(rt.find("screen"), nullptr);  // still the loading scene: the held load activates
    rt.step(0.02f);
    EXPECT_TRUE(load->isDone());
    EXPECT_EQ(rt.find("screen"), nullptr);
    EXPECT_EQ(probe::only(journal.take(), "Awake"), (Lines{"track:Awake"}));  // built once
    rt.step(0.02f);
    EXPECT_EQ(probe::only(journal.take(), "Awake"), Lines{});
}

TEST_F(Scenes, UnknownSceneIsRefusedWithALogLine) {
    LogCapture log;
    EXPECT_FALSE(rt.scenes().loadScene("Nowhere"));
    EXPECT_FALSE(rt.scenes().loadScene(9));
    EXPECT_EQ(rt.scenes().loadSceneAsync("Nowhere"), nullptr);
    // One line for each refusal: the unknown name twice, and index 9, where only 0 and 1 are
    // registered.
    EXPECT_EQ(log.lines().size(), 3u);
}

}  // namespace
