/*
 * Checks how the pool lays patches end to end, recycles the oldest once it is far enough behind
 * the runner and moves on to the next set in its sequence. The runner stays put, so the tests
 * shift the track root backwards in z to make patches pass it. ReloadData fills ActivePatches and
 * RealPatches, and a stepped frame then recycles at most one patch, so a reload has to come before
 * stepping. Where a layout starts depends on the "Tutorial" setting.
 */
#include <algorithm>

#include "platform/engine/log.h"
#include "track_fixture.h"

namespace {
using Type = PoolTerrian::PatchType;

class PoolTest : public TrackFixture {
protected:
    // Patches are named after their type's number and their place, so City gives 1-0 to 1-3 and
    // Forest 2-0 to 2-3. The lengths differ within a set, so a patch in the wrong slot also shows
    // as a wrong position. "Tutorial" becomes 1 here; a test about the tutorial must overwrite it
    // after this call.
    PoolTerrian& twoSets(int active = 2) {
        PoolTerrian& pool = makePool({{Type::City, {100, 110, 120, 130}}, {Type::Forest, {200, 210, 220, 230}}},
                                     {Type::City, Type::Forest});
        pool.TotalActivePacthes = active;
        platform::Settings::current().setInt("Tutorial", 1);
        return pool;
    }

    // Moves the root so the oldest patch is just past the recycling margin and runs one frame.
    void recycleOnce(PoolTerrian& pool) {
        const int before = pool.CurrentPacthCount;
        // PatchValue is the far end of the oldest patch in the root's own space: with 100 the root
        // goes to -110.5, which leaves that end 10.5 behind the runner at zero.
        root->transform().setPosition(engine::vec3(0, 0, -pool.PatchValue - 10.5f));
        rt.step(0.02f);
        ASSERT_EQ(pool.CurrentPacthCount, before + 1);
    }

    static std::string names(const std::vector<engine::Ref<engine::GameObject>>& list) {
        std::string out;
        for (const auto& o : list) out += (out.empty() ? "" : " ") + o->name();
        return out;
    }

    // Every laid-out patch active and end to end, every waiting one inactive.
    static void expectLayout(const PoolTerrian& pool) {
        float z = pool.ActivePatches.front()->transform().localPosition().z;
        for (const auto& patch : pool.ActivePatches) {
            EXPECT_TRUE(patch->activeSelf()) << patch->name();
            EXPECT_FLOAT_EQ(patch->transform().localPosition().z, z) << patch->name();
            z += patch->getComponent<PatchDetailing>()->PatchLength;
        }
        EXPECT_FLOAT_EQ(pool.NextPatchZValue, z);
        for (const auto& patch : pool.RealPatches) EXPECT_FALSE(patch->activeSelf()) << patch->name();
    }
};

TEST_F(PoolTest, ReloadAfterTheTutorialStartsAtZeroWithTheRootFiveUnitsBack) {
    PoolTerrian& pool = twoSets();
    pool.PatchValue = pool.NextPatchZValue = 777;  // left from an earlier layout
    pool.ReloadData();

    EXPECT_EQ(root->transform().position(), engine::vec3(0, 0, -5));
    EXPECT_EQ(names(pool.ActivePatches), "1-0 1-1");
    EXPECT_EQ(names(pool.RealPatches), "1-2 1-3");
    EXPECT_FLOAT_EQ(pool.ActivePatches[0]->transform().localPosition().z, 0);
    EXPECT_FLOAT_EQ(pool.PatchValue, 100);
    EXPECT_FLOAT_EQ(pool.NextPatchZValue, 210);
    EXPECT_EQ(pool.CurrentPacthCount, 2);
    EXPECT_EQ(pool.RemainingPatches, 4);
    EXPECT_EQ(pool.currentType, Type::City);
    EXPECT_EQ(pool.SequenceIndex, 1);
    EXPECT_GE(pool.TerrianInterval, 9);
    EXPECT_LE(pool.TerrianInterval, 14);
    expectLayout(pool);
    for (const auto& forest : pool.patches[1].ObjectsLists) EXPECT_FALSE(forest->activeSelf());
    // Laid-out patches are armed.
    auto* first = pool.ActivePatches[0]->getComponent<PatchDetailing>();
    EXPECT_TRUE(first->Hurdles->activeSelf());
    EXPECT_TRUE(first->CoinsData->activeSelf());
    EXPECT_FALSE(first->MissingWoods->activeSelf());
}

TEST_F(PoolTest, ReloadDuringTheTutorialFollowsTheTutorialTrackAndKeepsAdding) {
    PoolTerrian& pool = twoSets();
    platform::Settings::current().setInt("Tutorial", 0);
    // With "Tutorial" at 0 a reload goes on from the values it finds: PatchValue becomes 300 + 100
    // = 400 and NextPatchZValue 300 + 100 + 110 = 510. The second reload adds the same 100 and 210
    // again.
    pool.PatchValue = pool.NextPatchZValue = 300;
    pool.ReloadData();
    EXPECT_FLOAT_EQ(pool.ActivePatches[0]->transform().localPosition().z, 300);
    EXPECT_FLOAT_EQ(pool.PatchValue, 400);
    EXPECT_FLOAT_EQ(pool.NextPatchZValue, 510);

    pool.ReloadData();
    EXPECT_FLOAT_EQ(pool.ActivePatches[0]->transform().localPosition().z, 510);
    EXPECT_FLOAT_EQ(pool.PatchValue, 500);
    EXPECT_FLOAT_EQ(pool.NextPatchZValue, 720);
}

TEST_F(PoolTest, ThePatchIsRecycledOnlyOnceItsFarEndIsMoreThanTenUnitsBehind) {
    PoolTerrian& pool = twoSets();
    pool.ReloadData();
    root->transform().setPosition(engine::vec3(0, 0, -110));  // far end exactly 10 behind
    engine::frames(rt, 3);
    EXPECT_EQ(pool.CurrentPacthCount, 2);

    root->transform().setPosition(engine::vec3(0, 0, -1000));  // far behind: still one per frame
    rt.step(0.02f);
    EXPECT_EQ(pool.CurrentPacthCount, 3);
    // 1-0 was the oldest, so it joins the back of the waiting list while 1-2 is laid at 210.
    // PatchValue grows by the length of the new front patch, 100 + 110.
    EXPECT_EQ(names(pool.ActivePatches), "1-1 1-2");
    EXPECT_EQ(names(pool.RealPatches), "1-3 1-0");
    EXPECT_FLOAT_EQ(pool.PatchValue, 210);
    EXPECT_FLOAT_EQ(pool.ActivePatches[1]->transform().localPosition().z, 210);
    expectLayout(pool);
    rt.step(0.02f);
    EXPECT_EQ(pool.CurrentPacthCount, 4);
}

TEST_F(PoolTest, WithAnIntervalOfNineTheSetChangesOnTheSeventhAndSixteenthRecycle) {
    PoolTerrian& pool = twoSets();
    pool.ReloadData();
    // ReloadData draws the interval at random, so it can be fixed only afterwards. The patch count
    // starts at 2 and rises by one per recycle, which makes it 9 on the seventh recycle and 18 on
    // the sixteenth.
    pool.TerrianInterval = 9;
    std::vector<int> changes;
    Type type = pool.currentType;
    for (int recycle = 1; recycle <= 16; ++recycle) {
        recycleOnce(pool);
        if (pool.currentType != type) changes.push_back(recycle);
        type = pool.currentType;
        expectLayout(pool);
    }
    EXPECT_EQ(changes, (std::vector<int>{7, 16}));
    EXPECT_EQ(pool.currentType, Type::City);
    EXPECT_EQ(pool.SequenceIndex, 1);
}

TEST_F(PoolTest, AfterASetChangeTheOldPatchesAreDroppedAndTheNewSetCyclesInOrder) {
    PoolTerrian& pool = twoSets();
    pool.ReloadData();
    pool.TerrianInterval = 9;
    for (int i = 0; i < 7; ++i) recycleOnce(pool);
    EXPECT_EQ(pool.currentType, Type::Forest);
    // Both laid-out patches still belong to the City set. swapCount holds how many of them are
    // left to drop, rather than queue, as the next recycles reach them.
    EXPECT_EQ(pool.swapCount, 2);
    EXPECT_EQ(names(pool.RealPatches), "2-0 2-1 2-2 2-3");

    recycleOnce(pool);
    recycleOnce(pool);
    EXPECT_EQ(pool.swapCount, 0);
    EXPECT_EQ(names(pool.ActivePatches), "2-0 2-1");
    EXPECT_EQ(names(pool.RealPatches), "2-2 2-3");
    for (const auto& city : pool.patches[0].ObjectsLists) EXPECT_FALSE(city->activeSelf());

    // From 2-0 2-1 the three recycles give 2-1 2-2, then 2-2 2-3, then 2-3 2-0, so the order wraps
    // without a skip.
    recycleOnce(pool);
    recycleOnce(pool);
    recycleOnce(pool);
    EXPECT_EQ(names(pool.ActivePatches), "2-3 2-0");
    EXPECT_EQ(names(pool.RealPatches), "2-1 2-2");
    expectLayout(pool);
}

TEST_F(PoolTest, TheSameSetTwiceInARowKeepsItsWaitingList) {
    PoolTerrian& pool = makePool({{Type::City, {100, 110, 120, 130}}}, {Type::City, Type::City});
    platform::Settings::current().setInt("Tutorial", 1);
    pool.ReloadData();
    pool.TerrianInterval = 9;
    // Twenty recycles take the count from 2 to 22, past the changes due at 9 and 18. Both sequence
    // entries name the same set, so its patches must go back to waiting or the total would fall
    // below four.
    for (int i = 0; i < 20; ++i) {
        recycleOnce(pool);
        expectLayout(pool);
        EXPECT_EQ(pool.ActivePatches.size() + pool.RealPatches.size(), 4u);
    }
    EXPECT_EQ(pool.swapCount, 0);
}

TEST_F(PoolTest, ArmingHidesHurdlesAndCollectiblesOnTheTutorial) {
    PoolTerrian& pool = twoSets();
    // Arming follows this static flag, not the "Tutorial" setting, which twoSets has left at 1.
    GameConstantValues::IsToturial = true;
    pool.ReloadData();
    auto* first = pool.ActivePatches[0]->getComponent<PatchDetailing>();
    EXPECT_FALSE(first->Hurdles->activeSelf());
    EXPECT_FALSE(first->CoinsData->activeSelf());
}

TEST_F(PoolTest, BadSetsStopRecyclingWithALogLine) {
    struct Case {
        const char* what;
        std::vector<SetSpec> sets;
        std::vector<Type> sequence;
        int laidOut;
    };
    const std::vector<Case> cases = {
        {"no set of the first type", {{Type::City, {100, 100, 100}}}, {Type::Forest}, 0},
        {"no sequence", {{Type::City, {100, 100, 100}}}, {}, 0},
        {"no waiting patch", {{Type::City, {100, 100}}}, {Type::City}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::LogCapture log;
        PoolTerrian& pool = makePool(c.sets, c.sequence);
        platform::Settings::current().setInt("Tutorial", 1);
        pool.ReloadData();
        EXPECT_EQ(int(pool.ActivePatches.size()), c.laidOut);
        root->transform().setPosition(engine::vec3(0, 0, -5000));
        engine::frames(rt, 3);
        EXPECT_FALSE(pool.patchesLoaded());
        EXPECT_FALSE(log.lines().empty());
        // The next case builds its own root, so this one goes first; otherwise its pool could
        // write into the next case's log.
        rt.destroy(*root);
        rt.step(0.02f);
    }
}

TEST_F(PoolTest, HideHurdlesClearsThePatchUnderTheRunnerAndANearOne) {
    PoolTerrian& pool = twoSets();
    pool.ReloadData();
    auto* under = pool.ActivePatches[0]->getComponent<PatchDetailing>();
    auto* ahead = pool.ActivePatches[1]->getComponent<PatchDetailing>();

    root->transform().setPosition(engine::vec3(0, 0, -70));  // the second patch starts 30 ahead
    pool.HideHurdles();
    EXPECT_FALSE(under->Hurdles->activeSelf());
    EXPECT_TRUE(under->MissingWoods->activeSelf());
    EXPECT_TRUE(ahead->Hurdles->activeSelf());

    // The second patch now starts 100 - 70.5 = 29.5 ahead. At exactly 30 it was left alone, so the
    // limit itself is excluded.
    root->transform().setPosition(engine::vec3(0, 0, -70.5f));
    pool.HideHurdles();
    EXPECT_FALSE(ahead->Hurdles->activeSelf());
    EXPECT_TRUE(ahead->MissingWoods->activeSelf());  // its gaps are bridged as well

    // The next pass of the patch brings its hurdles back.
    for (int i = 0; i < 4; ++i) recycleOnce(pool);
    // Patch 1-0 is laid out again on the third recycle and is back in front after the fourth. The
    // count reaches only 6, below the smallest interval of 9, so no set change comes in between.
    EXPECT_TRUE(under->Hurdles->activeSelf());
    EXPECT_FALSE(under->MissingWoods->activeSelf());
}

TEST_F(PoolTest, HideHurdlesWithOnePatchOrNoneTouchesOnlyWhatIsLaidOut) {
    PoolTerrian& pool = twoSets(1);
    pool.HideHurdles();  // nothing laid out yet
    pool.ReloadData();
    pool.HideHurdles();
    auto* under = pool.ActivePatches[0]->getComponent<PatchDetailing>();
    EXPECT_FALSE(under->Hurdles->activeSelf());
    for (const auto& waiting : pool.RealPatches)
        EXPECT_TRUE(waiting->getComponent<PatchDetailing>()->Hurdles->activeSelf());
}
}  // namespace
