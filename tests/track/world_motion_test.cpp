/*
 * Exercises the scripts that move the world around the runner: the sliding track root, the bending
 * view, spinners, the sky, stored positions and the main screen. Scripts are added to plain
 * objects, driven by stepped frames, activation or a direct call, and read back through
 * transforms, the curve controller, settings or the log. Game speed and the started flag are
 * static, and the base fixture resets them around each test.
 */
#include <cmath>

#include "platform/engine/log.h"
#include "platform/engine/physics/collision.h"
#include "platform/engine/render/curved_world_controller.h"
#include "platform/engine/render/material.h"
#include "track/character_moving_management.h"
#include "track/curve_controlling.h"
#include "track/main_screen_new.h"
#include "track/rotoation.h"
#include "track/set_last_position.h"
#include "track/set_quads_to_rotate.h"
#include "track/sky_box_rotation.h"
#include "track_fixture.h"

namespace {
using GCV = GameConstantValues;

class WorldMotionTest : public TrackFixture {};

TEST_F(WorldMotionTest, TheTrackRootSlidesOnlyWhileARunIsLive) {
    engine::GameObject& track = rt.createObject("Track");
    track.transform().setPosition(engine::vec3(0, 0, -5));
    track.addComponent<CharacterMovingManagement>();
    rt.step(0.02f);
    EXPECT_EQ(rt.app().sleepTimeout, engine::SleepTimeout::NeverSleep);

    for (float speed : {0.5f, 3.0f}) {
        GCV::GameSpeed = speed;
        engine::seconds(rt, 1);
        EXPECT_FLOAT_EQ(track.transform().position().z, -5) << speed;
    }

    // 100 frames of 0.02 s make 2 seconds, and at game speed 0.5 the root covers 0.75 units a
    // second, so z goes from -5 to -6.5.
    GCV::GameSpeed = 0.5f;
    GCV::IsGameStarted = true;
    engine::frames(rt, 100);
    EXPECT_NEAR(track.transform().position().z, -5 - 2 * 0.75f, 1e-4f);
    EXPECT_FLOAT_EQ(track.transform().position().x, 0);
}

class BendTest : public WorldMotionTest {
protected:
    BendTest() {
        engine::GameObject& world = rt.createObject("World");
        curved = &world.addComponent<engine::CurvedWorldController>();
        bend = &world.addComponent<CurveControlling>();
    }
    engine::CurvedWorldController* curved = nullptr;
    CurveControlling* bend = nullptr;
};

TEST_F(BendTest, ABendRisesAtItsRateClampsAtTheLimitAndRestsThereWhileRatesPointPast) {
    bend->minXBend = -2;
    bend->maxXBend = 2;
    // Equal ends turn the random range into a single value, so each step can be predicted.
    // Reaching 2 at 0.004 a step takes about 500 steps, well inside the loop's cap of 1000.
    bend->speedXBend = {0.008f, 0.008f};  // × game speed 0.5 = 0.004 a step
    rt.step(0.02f);                        // draws the rate, no change yet
    EXPECT_FLOAT_EQ(curved->XBend, 0);
    rt.step(0.02f);
    EXPECT_NEAR(curved->XBend, 0.004f, 1e-6f);
    float last = curved->XBend;
    int steps = 0;
    while (curved->XBend < 2 && steps < 1000) {
        rt.step(0.02f);
        ++steps;
        // The clamp may cut short the step that reaches the limit, so that step's size is not
        // checked.
        if (curved->XBend < 2) {
            EXPECT_NEAR(curved->XBend - last, 0.004f, 1e-5f);
        }
        last = curved->XBend;
    }
    EXPECT_EQ(curved->XBend, 2.0f);
    engine::frames(rt, 50);  // every new rate points past the limit
    EXPECT_EQ(curved->XBend, 2.0f);

    // A rate pointing back inwards frees the amount from its limit; three frames leave room for a
    // new draw and the first move.
    bend->speedXBend = {-0.008f, -0.008f};
    engine::frames(rt, 3);
    EXPECT_LT(curved->XBend, 2.0f);
    // The other amounts have zero limits and stay put.
    EXPECT_EQ(curved->YBend, 0);
    EXPECT_EQ(curved->XBias, 0);
    EXPECT_EQ(curved->YBias, 0);
}

TEST_F(BendTest, EachAmountStaysWithinItsLimitsAndRatesGrowWithGameSpeed) {
    bend->minYBend = -1;
    bend->maxYBend = 3;
    bend->minXBias = 0;
    bend->maxXBias = 0.5f;
    bend->minYBias = -4;
    bend->maxYBias = -1;  // a range the amount starts outside of: clamped in on the first move
    GCV::GameSpeed = 4;
    engine::frames(rt, 2);  // rates drawn, then the first move
    // Game speed multiplies the rate, so a largest rate of 0.01 becomes at most 0.04 a step at
    // speed 4. A step above 0.01 therefore proves the scaling, and 3000 steps give the random
    // draws ample chance to produce one.
    float biggestStep = 0;
    float previous = curved->YBend;
    for (int i = 0; i < 3000; ++i) {
        rt.step(0.02f);
        ASSERT_GE(curved->YBend, -1);
        ASSERT_LE(curved->YBend, 3);
        ASSERT_GE(curved->XBias, 0);
        ASSERT_LE(curved->XBias, 0.5f);
        ASSERT_LE(curved->YBias, -1);
        ASSERT_GE(curved->YBias, -4);
        biggestStep = std::max(biggestStep, std::fabs(curved->YBend - previous));
        previous = curved->YBend;
    }
    EXPECT_GT(biggestStep, 0.01f);  // more than the unscaled range allows
    EXPECT_LE(biggestStep, 0.04f + 1e-5f);
}

TEST_F(WorldMotionTest, WithoutAControllerTheBendLogsAndDoesNothing) {
    engine::LogCapture log;
    rt.createObject("World").addComponent<CurveControlling>();
    engine::frames(rt, 3);
    EXPECT_TRUE(log.contains("curved-world"));
}

TEST_F(WorldMotionTest, ALastPositionIsStoredOnHideAndReadBackOnShow) {
    engine::GameObject& badge = rt.createObject("Badge");
    // Adding the component while the object is inactive lets ItemID be set before the first show
    // looks up the keys that end in 7.
    badge.setActive(false);
    badge.transform().setPosition(engine::vec3(3, 4, 5));
    badge.addComponent<SetLastPosition>().ItemID = 7;

    badge.setActive(true);  // nothing stored: keeps x and y, z goes to 0
    EXPECT_EQ(badge.transform().position(), engine::vec3(3, 4, 0));

    badge.transform().setPosition(engine::vec3(-1, 2, 9));
    badge.setActive(false);
    const platform::Settings& settings = platform::Settings::current();
    EXPECT_FLOAT_EQ(settings.getFloat("X7"), -1);
    EXPECT_FLOAT_EQ(settings.getFloat("Y7"), 2);
    EXPECT_FLOAT_EQ(settings.getFloat("Z7"), 9);

    // The object is moved while hidden, so this position is not stored and the read-back can be
    // told apart from it. The stored z of 9 is not used: z comes back as 0.
    badge.transform().setPosition(engine::vec3(10, 10, 10));
    badge.setActive(true);
    EXPECT_EQ(badge.transform().position(), engine::vec3(-1, 2, 0));
}

TEST_F(WorldMotionTest, SpinnersTurnAboutTheirAxesAndTheSkyFollowsGameTime) {
    engine::GameObject& upright = rt.createObject("Upright");
    upright.addComponent<SetQuadsToRotate>().AlongY = true;
    engine::GameObject& flat = rt.createObject("Flat");
    flat.addComponent<SetQuadsToRotate>();
    engine::GameObject& wheel = rt.createObject("Wheel");
    wheel.addComponent<Rotoation>().Speed = 90;
    engine::GameObject& sky = rt.createObject("Sky");
    auto& turning = sky.addComponent<SkyBoxRotation>();
    turning.myMatSky = engine::Material::create("Sky");
    turning.speed = 2;

    engine::frames(rt, 10);  // 0.2 s
    // Both quads turn 20 degrees in 0.2 s, or 100 a second, about y with AlongY set and about z
    // without it. The wheel turns 90 × 0.2 = 18.
    EXPECT_NEAR(upright.transform().localEulerAngles().y, 20, 1e-3f);
    EXPECT_NEAR(flat.transform().localEulerAngles().z, 20, 1e-3f);
    EXPECT_NEAR(wheel.transform().localEulerAngles().z, 18, 1e-3f);
    EXPECT_NEAR(turning.myMatSky->getFloat("_Rotation"), rt.time().time * 2, 1e-5f);
    // The lower bound rules out a pass in which the clock and the material both stayed at zero.
    EXPECT_GT(turning.myMatSky->getFloat("_Rotation"), 0.3f);
}
TEST_F(WorldMotionTest, TheMainScreenAsksForTheBannerAndNotesADance) {
    engine::LogCapture log;
    auto& screen = rt.createObject("MainScreen").addComponent<MainScreenNew>();
    rt.step(0.02f);  // no ad configuration in this scene
    EXPECT_TRUE(log.contains("No ad configuration"));

    engine::GameObject& other = rt.createObject("Other");
    engine::Collision hit;
    hit.gameObject = &other;
    screen.OnCollisionEnter(hit);
    EXPECT_FALSE(log.contains("Dance here"));
    // The collision holds a pointer to the object, so changing the tag is enough to make the same
    // hit count.
    other.setTag("Change");
    screen.OnCollisionEnter(hit);
    EXPECT_TRUE(log.contains("Dance here "));
}
}  // namespace
