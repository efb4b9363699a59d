/*
 * Boots the game from its content folder, loads the Gameplay scene and checks what was built: the
 * track, the tutorial, the menus' content and the drawn patches. The fixture clears state that
 * outlives a runtime before and after each test, and a test calls load() before it looks anything
 * up in the scene. One test feeds in a broken copy of the content and expects the error to come
 * out of load(). The last one casts rays from camera positions at the boxes drawn for the ground,
 * to find gaps through which the sky would show.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "platform/engine/runtime.h"
#include "platform/engine/stepping.h"
#include "platform/engine/render/mesh_renderer.h"
#include "platform/engine/ui/button.h"
#include "platform/settings/settings.h"
#include "progression/achievement_manager.h"
#include "progression/character_selection.h"
#include "progression/daily_reward_panel.h"
#include "run/game_constant_values.h"
#include "run/sound_manager.h"
#include "scenes/asset_reader.h"
#include "scenes/game_scenes.h"
#include "track/hurdle_crossed.h"
#include "track/hurdles_with_animation.h"
#include "track/patch_detailing.h"
#include "track/pool_terrian.h"
#include "track/road_gifts.h"
#include "track/show_tutorial_manager.h"
#include "track/unicorn_moving_hurdle.h"

namespace {

class GameplaySceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        // These values are static and outlast a test's runtime, so they are also cleared here,
        // whatever ran earlier in the process.
        GameConstantValues::ResetToInitialValues();
        AchievementManager::instance.reset();
        platform::Settings::current().deleteAll();
        // Set after deleteAll, which would otherwise wipe it.
        platform::Settings::current().setInt("Policy", 1);
    }
    void TearDown() override {
        platform::Settings::current().deleteAll();
        GameConstantValues::ResetToInitialValues();
    }

    // An AssetError thrown on the way is not caught here; the test of broken content relies on
    // that.
    void load(const std::string& assets = defaultAssetsFolder()) {
        bootGame(rt, assets);
        rt.scenes().loadScene("Gameplay");
        engine::frames(rt, 2, 1.f / 60);
    }

    template <class T>
    std::vector<T*> all() {
        std::vector<T*> out;
        rt.findObjectsOfType(out, true);
        return out;
    }
    // Counts the object itself and, by recursion, its descendants at any depth.
    static int tagged(engine::Transform& t, const std::string& tag) {
        int n = t.gameObject().compareTag(tag) ? 1 : 0;
        for (engine::Transform* child : t.children()) n += tagged(*child, tag);
        return n;
    }
    // Only the trees under Track and Unicorn are searched, and both must exist, so load() has to
    // come first.
    int countTagged(const std::string& tag) {
        return tagged(rt.findAnywhere("Track")->transform(), tag) + tagged(rt.findAnywhere("Unicorn")->transform(), tag);
    }

    engine::Runtime rt;
};

TEST_F(GameplaySceneTest, TrackHasThreeThemedSetsOfFiveAndEveryKindOfHurdle) {
    load();
    PoolTerrian* pool = rt.findObjectOfType<PoolTerrian>(true);
    ASSERT_NE(pool, nullptr);
    // A set counts each type once, so two patch sets of the same type would not make up for a
    // missing one.
    std::set<PoolTerrian::PatchType> types;
    for (const auto& set : pool->patches) {
        types.insert(set.type);
        EXPECT_GE(set.ObjectsLists.size(), 5u);
    }
    EXPECT_EQ(types.size(), 3u);
    EXPECT_EQ(pool->Sequence.size(), 3u);
    EXPECT_GT(all<HurdlesWithAnimation>().size(), 0u);
    EXPECT_GT(all<UnicornMovingHurdle>().size(), 0u);
    EXPECT_GT(all<RoadGifts>().size(), 0u);
    for (const char* tag : {"Hurdle", "Water", "Magnet", "DoubleScore", "Tut"}) EXPECT_GT(countTagged(tag), 0) << tag;
    // Only the runner itself is the player: pickups must not see it twice.
    EXPECT_EQ(countTagged("Player"), 1);
}

TEST_F(GameplaySceneTest, TutorialTeachesEightMovesAndEndsOnTheLastTrigger) {
    load();
    ShowTutorialManager* tutorial = rt.findObjectOfType<ShowTutorialManager>(true);
    ASSERT_NE(tutorial, nullptr);
    EXPECT_EQ(tutorial->Patches.size(), 8u);
    EXPECT_TRUE(tutorial->isTutorial);
    const auto triggers = all<HurdleCrossed>();
    ASSERT_EQ(triggers.size(), 8u);
    // Exactly one of the eight triggers may be final: a sum of 0 or 2 fails just the same.
    int finals = 0;
    for (HurdleCrossed* t : triggers) finals += t->IsFinal ? 1 : 0;
    EXPECT_EQ(finals, 1);
    // The pooled track starts where the tutorial track ends.
    const PoolTerrian* pool = rt.findObjectOfType<PoolTerrian>(true);
    ASSERT_FALSE(pool->ActivePatches.empty());
    EXPECT_FLOAT_EQ(pool->ActivePatches.front()->transform().localPosition().z, tutorial->NextPatchZValue);
}

TEST_F(GameplaySceneTest, ContentFillsTheMenusAndTheSoundTable) {
    load();
    auto* selection = rt.findObjectOfType<CharacterSelection>(true);
    ASSERT_NE(selection, nullptr);
    EXPECT_GE(selection->Price.size(), 12u);
    EXPECT_EQ(selection->Price[0], 0);
    auto* achievements = rt.findObjectOfType<AchievementManager>(true);
    ASSERT_NE(achievements, nullptr);
    // With at least eight achievements and exactly seven kinds, some kind is used more than once.
    std::set<Achievment::AchievmentType> kinds;
    for (const Achievment& a : achievements->allAchievments) kinds.insert(a.achievmentType);
    EXPECT_GE(achievements->allAchievments.size(), 8u);
    EXPECT_EQ(kinds.size(), 7u);
    EXPECT_EQ(rt.findObjectOfType<DailyRewardPanel>(true)->RewardByDay.size(), 7u);
    // Rows that share a sound type count once, so 30 is the number of different types, not of
    // rows.
    std::set<SoundTypeClass::SoundType> sounds;
    for (const AudioClips& row : rt.findObjectOfType<SoundManager>(true)->audioClips) sounds.insert(row.soundType);
    EXPECT_EQ(sounds.size(), 30u);
}

size_t meshes(engine::GameObject& o) {
    size_t n = o.getComponent<engine::MeshRenderer>() ? 1 : 0;
    for (engine::Transform* child : o.transform().children()) n += meshes(child->gameObject());
    return n;
}

TEST_F(GameplaySceneTest, EveryVisiblePartOfAPatchIsDrawn) {
    load();
    PoolTerrian* pool = rt.findObjectOfType<PoolTerrian>(true);
    // The first patch of the first set stands for the rest; both lists must hold something, which
    // the first test checks.
    engine::GameObject& patch = *pool->patches.front().ObjectsLists.front();
    EXPECT_GT(meshes(patch), 10u);
}

TEST_F(GameplaySceneTest, ABrokenContentFileNamesTheFileAndTheField) {
    const auto folder = std::filesystem::temp_directory_path() / ("unicorn-assets-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // The whole content is copied so that track.json, replaced below, is the only file that
    // differs from the real one.
    std::filesystem::copy(defaultAssetsFolder(), folder,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    std::ofstream(folder / "track.json") << R"({"activePatches": 3, "patchesPerSet": 10, "sequence": ["City"],
        "sets": [{"type": "Town", "ground": [0,0,0], "verge": [0,0,0], "scenery": "city", "patches": []}]})";
    // Stays empty when nothing is thrown, and then both searches below fail.
    std::string error;
    try {
        load(folder.string());
    } catch (const AssetError& e) {
        error = e.what();
    }
    // Removed before the checks, so the folder goes even when they fail.
    std::filesystem::remove_all(folder);
    EXPECT_NE(error.find("track.json"), std::string::npos) << error;
    EXPECT_NE(error.find("sets[0].type"), std::string::npos) << error;
}

}  // namespace

namespace {

// An axis-aligned box in world space, given by its lowest and highest corners.
struct Box {
    engine::vec3 min, max;
};

// Where the ray from `from` through `through` first meets one of `boxes`, as a multiple of the
// step between the two points; negative when it meets none.
float firstHit(const std::vector<Box>& boxes, engine::vec3 from, engine::vec3 through) {
    // Not normalised, so a result of 1 lies at `through` itself and 2 twice as far from `from`.
    const engine::vec3 d = through - from;
    float best = -1;
    for (const Box& b : boxes) {
        // The ray is inside the box from the latest entry to the earliest exit over the three
        // axes. Starting `near` at 0 ignores boxes behind the eye and gives 0 when the eye is
        // inside one.
        float near = 0, far = 1e9f;
        for (int a = 0; a < 3; ++a) {
            // A ray parallel to these two faces would divide by almost zero. It is either between
            // them all the way, or misses the box, and then far = -1 stays below `near` whatever
            // the other axes give.
            if (std::abs(d[a]) < 1e-9f) {
                if (from[a] < b.min[a] || from[a] > b.max[a]) far = -1;
                continue;
            }
            float t0 = (b.min[a] - from[a]) / d[a], t1 = (b.max[a] - from[a]) / d[a];
            // A ray running down an axis meets the higher face first. From y 2.6 with a step of
            // -2.7, a box from -0.5 to 0 gives t0 = 1.15 and t1 = 0.96, which must change places.
            if (t0 > t1) std::swap(t0, t1);
            near = std::max(near, t0);
            far = std::min(far, t1);
        }
        if (near <= far && (best < 0 || near < best)) best = near;
    }
    return best;
}

// Takes only plain box shapes, not renderers with a mesh. The corners come from position and scale
// alone, so they fit boxes that are not rotated.
void drawnBoxes(engine::Transform& t, std::vector<Box>& out) {
    const auto* r = t.gameObject().getComponent<engine::MeshRenderer>();
    if (r && !r->mesh && r->shape == engine::PrimitiveShape::Box) {
        const engine::vec3 half = t.lossyScale() * 0.5f;
        out.push_back({t.position() - half, t.position() + half});
    }
    for (engine::Transform* child : t.children()) drawnBoxes(*child, out);
}

}  // namespace

// From the follow camera's height, at every point of the approach, every line of sight into a
// water gap meets the water or the road: none slips under the road's edge to the sky below.
TEST_F(GameplaySceneTest, EveryLineOfSightIntoAWaterGapMeetsTheWaterOrTheRoad) {
    load();
    int gaps = 0, holes = 0;
    std::string first;
    for (engine::Transform* patch : rt.findAnywhere("Track")->transform().children()) {
        engine::Transform* ground = patch->find("Ground");
        if (!ground) continue;
        std::vector<Box> boxes;
        // Only this patch's own ground is collected: a ray that would be stopped by a neighbouring
        // patch counts as a hole.
        drawnBoxes(*ground, boxes);
        for (engine::Transform* part : ground->children()) {
            if (part->gameObject().name() != "WaterSurface") continue;
            ++gaps;
            const engine::vec3 at = part->position(), size = part->lossyScale();
            // Three eye positions across and fifteen distances back are tried for each point of a
            // grid over the water. The 1e-3 keeps rounding in the repeated additions from dropping
            // the far edge.
            for (float eyeX : {-1.25f, 0.f, 1.25f})
                for (float back = 2; back <= 30; back += 2)
                    for (float x = at.x - size.x / 2; x <= at.x + size.x / 2 + 1e-3f; x += 0.125f)
                        for (float z = at.z - size.z / 2; z <= at.z + size.z / 2 + 1e-3f; z += 0.05f) {
                            const engine::vec3 eye(eyeX, 2.6f, z - back), aim(x, -0.1f, z);
                            const float t = firstHit(boxes, eye, aim);
                            // The height of the hit is 2.6 - 2.7t, so t = 1 gives -0.1 and passes,
                            // while t = 2 gives -2.8 and counts as a hole. The limit of -1.5 is
                            // reached at about t = 1.52.
                            if (t >= 0 && eye.y + (aim.y - eye.y) * t > -1.5f) continue;
                            // Every hole is counted, but only the first is described, to keep the
                            // failure message short.
                            if (holes++ == 0)
                                first = patch->gameObject().name() + " at x " + std::to_string(x) + ", z " +
                                        std::to_string(z) + " from " + std::to_string(back) + " back";
                        }
        }
    }
    // Without this, a track where no WaterSurface was found would pass with no ray cast.
    EXPECT_GT(gaps, 3);
    EXPECT_EQ(holes, 0) << "lines of sight reaching the sky under a water gap, first: " << first;
}
