/*
 * Covers the first-play tutorial: laying its patches, counting crossings, hiding what has been
 * passed and handing over to the pooled track. The manager picks its branch from the "Tutorial"
 * setting when the creation batch closes, so a test sets that value before building the scene. A
 * final crossing sets it to 1 and raises a static event, and the manager then shows the menu
 * buttons. The runner stays still while the track root is moved.
 */
#include "platform/engine/log.h"
#include "platform/engine/physics/sphere_collider.h"
#include "track/hurdle_crossed.h"
#include "track/show_tutorial_manager.h"
#include "track_fixture.h"

namespace {
using Type = PoolTerrian::PatchType;

class TutorialTest : public TrackFixture {
protected:
    // The tag goes on the child that carries the collider, because a crossing ignores a collider
    // whose object isn't tagged "Player". The event is static and its handler captures this
    // fixture, so the destructor has to remove it.
    TutorialTest() {
        engine::GameObject& sense = rt.createObject("Sense", &runner->transform());
        sense.setTag("Player");
        player = &sense.addComponent<engine::SphereCollider>();
        player->setIsTrigger(true);
        HurdleCrossed::OnTutorialEnded.add(this, [this] { ++ended; });
    }
    ~TutorialTest() override { HurdleCrossed::OnTutorialEnded.removeAll(this); }

    // The track root with its pool, three tutorial patches and two menu buttons, and the
    // tutorial manager created the way the scene loads it.
    void loadScene() {
        // The fields are filled while the batch is open, because the manager lays out its patches
        // as it closes, without a stepped frame. Tutorial patches start inactive and buttons
        // active, the reverse of what a first play should leave.
        rt.beginCreationBatch();
        PoolTerrian& p = makePool({{Type::City, {100, 100, 100}}}, {Type::City});
        pool = &p;
        engine::GameObject& holder = rt.createObject("Tutorial");
        manager = &holder.addComponent<ShowTutorialManager>();
        manager->ComparePoint = &root->transform();
        for (float length : {60.0f, 70.0f, 80.0f}) {
            PatchDetailing& patch = makePatch("Tut", length, &root->transform());
            patch.gameObject().setActive(false);
            manager->Patches.emplace_back(&patch.gameObject());
        }
        for (int i = 0; i < 2; ++i) manager->MenuButtons.emplace_back(&rt.createObject("Button"));
        rt.endCreationBatch();
    }
    HurdleCrossed& crossing(bool final) {
        auto& c = rt.createObject("Crossed").addComponent<HurdleCrossed>();
        c.IsFinal = final;
        return c;
    }
    bool buttonsShown() const {
        return manager->MenuButtons[0]->activeSelf() && manager->MenuButtons[1]->activeSelf();
    }

    engine::SphereCollider* player = nullptr;
    PoolTerrian* pool = nullptr;
    ShowTutorialManager* manager = nullptr;
    int ended = 0;
};

TEST_F(TutorialTest, AFirstPlayLaysTheTutorialAndThePooledTrackRightBehindIt) {
    loadScene();
    EXPECT_TRUE(manager->isTutorial);
    EXPECT_EQ(ShowTutorialManager::index, 0);
    EXPECT_FALSE(manager->MenuButtons[0]->activeSelf());
    float z = 0;
    for (const auto& patch : manager->Patches) {
        EXPECT_TRUE(patch->activeSelf());
        EXPECT_FLOAT_EQ(patch->transform().localPosition().z, z);
        z += patch->getComponent<PatchDetailing>()->PatchLength;
    }
    // 60 + 70 + 80 = 210. The test doesn't write this to the pool, yet the reload below starts
    // there, so the value has come from the manager's layout.
    EXPECT_FLOAT_EQ(manager->NextPatchZValue, 210);

    pool->ReloadData();  // the menu load
    EXPECT_FLOAT_EQ(pool->ActivePatches[0]->transform().localPosition().z, 210);
    EXPECT_FLOAT_EQ(pool->PatchValue, 310);
}

TEST_F(TutorialTest, ACrossingCountsOnceAndTheFinalOneEndsTheTutorialEachTime) {
    platform::Settings& settings = platform::Settings::current();
    settings.setInt("TutorialStep", 3);
    HurdleCrossed& step = crossing(false);
    engine::LogCapture log;
    step.OnTriggerEnter(*player);
    step.OnTriggerEnter(*player);  // passed again after a rewind
    EXPECT_EQ(settings.getInt("TutorialStep"), 4);
    EXPECT_TRUE(log.contains("New Counter is 4"));
    EXPECT_EQ(ended, 0);

    player->gameObject().setTag("Untagged");
    // A fresh crossing is used, so it is the missing tag and not the count-once rule that keeps
    // the step at 4.
    crossing(false).OnTriggerEnter(*player);
    EXPECT_EQ(settings.getInt("TutorialStep"), 4);
    player->gameObject().setTag("Player");

    HurdleCrossed& last = crossing(true);
    last.OnTriggerEnter(*player);
    EXPECT_EQ(settings.getInt("TutorialStep"), 5);
    EXPECT_EQ(settings.getInt("Tutorial"), 1);
    EXPECT_EQ(ended, 1);
    // Clearing the setting makes it visible that a second pass writes it again, while the step
    // stays at 5.
    settings.setInt("Tutorial", 0);
    last.OnTriggerEnter(*player);
    EXPECT_EQ(settings.getInt("TutorialStep"), 5);
    EXPECT_EQ(settings.getInt("Tutorial"), 1);
    EXPECT_EQ(ended, 2);
}

TEST_F(TutorialTest, PassedTutorialPatchesAreHiddenOnePerFrameAndTheEndShowsTheButtons) {
    loadScene();
    // Hiding is measured from the end of the whole tutorial at 210, not patch by patch: the first
    // patch ends at 60, yet stays. At -221 the end is 11 behind, and patches go one per frame
    // until the index reaches 3.
    root->transform().setPosition(engine::vec3(0, 0, -219));  // the end 9 behind: kept
    rt.step(0.02f);
    EXPECT_EQ(ShowTutorialManager::index, 0);

    root->transform().setPosition(engine::vec3(0, 0, -221));
    rt.step(0.02f);
    EXPECT_EQ(ShowTutorialManager::index, 1);
    EXPECT_FALSE(manager->Patches[0]->activeSelf());
    EXPECT_TRUE(manager->Patches[1]->activeSelf());
    engine::frames(rt, 5);
    EXPECT_EQ(ShowTutorialManager::index, 3);
    for (const auto& patch : manager->Patches) EXPECT_FALSE(patch->activeSelf());

    crossing(true).OnTriggerEnter(*player);
    EXPECT_FALSE(manager->isTutorial);
    EXPECT_TRUE(buttonsShown());
}

TEST_F(TutorialTest, WithTheTutorialDoneTheManagerLaysItsOwnPatchesAndShowsTheButtons) {
    platform::Settings::current().setInt("Tutorial", 1);
    rt.beginCreationBatch();
    root = &rt.createObject("Track");
    engine::GameObject& holder = rt.createObject("Tutorial");
    manager = &holder.addComponent<ShowTutorialManager>();
    manager->ComparePoint = &root->transform();
    // The tutorial patch is left active and the real patches and the button inactive, so the
    // checks below pass only if the manager switches them. The real patches land at 0 and 40, and
    // the next would go to 90.
    PatchDetailing& tut = makePatch("Tut", 60, &root->transform());
    manager->Patches.emplace_back(&tut.gameObject());
    for (float length : {40.0f, 50.0f}) {
        PatchDetailing& real = makePatch("Real", length, &root->transform());
        real.gameObject().setActive(false);
        manager->RealPatches.emplace_back(&real.gameObject());
    }
    manager->MenuButtons.emplace_back(&rt.createObject("Button"));
    manager->MenuButtons.back()->setActive(false);
    rt.endCreationBatch();

    EXPECT_FALSE(manager->isTutorial);
    EXPECT_FALSE(tut.gameObject().activeSelf());
    EXPECT_TRUE(manager->RealPatches[1]->activeSelf());
    EXPECT_FLOAT_EQ(manager->RealPatches[1]->transform().localPosition().z, 40);
    EXPECT_FLOAT_EQ(manager->NextPatchZValue, 90);
    EXPECT_TRUE(manager->MenuButtons[0]->activeSelf());
}
}  // namespace
