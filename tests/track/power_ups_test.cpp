/*
 * Runs the magnet and the score booster on a small scene and checks their timing, their bars and
 * the score multiplier. A pickup enables the component and then calls CallStart; stepped frames
 * drain the bar until the component disables itself, unless a stop call ends it early. The
 * multiplier and the magnet's time are static, so they are reset before and after each test.
 */
#include <gtest/gtest.h>

#include "platform/engine/stepping.h"
#include "platform/engine/ui/slider.h"
#include "run/game_constant_values.h"
#include "track/magnet_manager.h"
#include "track/score_boost.h"

namespace {

struct PowerUpsTest : ::testing::Test {
    engine::Runtime rt;
    engine::GameObject* runner = nullptr;
    MagnetManager* magnet = nullptr;
    ScoreBoost* booster = nullptr;
    engine::Slider* magnetBar = nullptr;
    engine::Slider* boosterBar = nullptr;
    engine::GameObject* magnetLook = nullptr;

    void SetUp() override {
        GameConstantValues::ResetToInitialValues();
        // Both components are wired and switched off before the batch closes, so neither power-up
        // is running when a test begins.
        rt.beginCreationBatch();
        runner = &rt.createObject("Unicorn");
        magnetBar = &bar("MagnetBar");
        boosterBar = &bar("BoosterBar");
        magnetLook = &rt.createObject("MagnetLook", &runner->transform());
        magnetLook->setActive(false);
        magnet = &runner->addComponent<MagnetManager>();
        magnet->MagnetBooster = magnetBar;
        magnet->PlayerMagnet = magnetLook;
        magnet->setEnabled(false);
        booster = &runner->addComponent<ScoreBoost>();
        booster->ScoreBooster = boosterBar;
        booster->setEnabled(false);
        rt.endCreationBatch();
    }
    void TearDown() override { GameConstantValues::ResetToInitialValues(); }
    engine::Slider& bar(const char* name) {
        auto& o = rt.createObject(name);
        o.setActive(false);
        return o.addComponent<engine::Slider>();
    }
    void pickBooster() {
        booster->setEnabled(true);
        booster->CallStart();
    }
};

TEST_F(PowerUpsTest, TwoBoostersStackToThreeAndTheWholeStackEndsTogether) {
    pickBooster();
    EXPECT_FLOAT_EQ(GameConstantValues::ScoreBooster, 2);
    EXPECT_TRUE(boosterBar->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(boosterBar->value(), 10);
    // The second pickup comes 3 seconds in, adds one more to the multiplier and refills the bar to
    // 10. The next 12.5 seconds outlast that refill, so the multiplier must fall from 3 straight
    // to 1, not to 2.
    engine::seconds(rt, 3);
    pickBooster();
    EXPECT_FLOAT_EQ(GameConstantValues::ScoreBooster, 3);
    EXPECT_FLOAT_EQ(boosterBar->value(), 10);  // refilled
    engine::seconds(rt, 12.5f);
    EXPECT_FLOAT_EQ(GameConstantValues::ScoreBooster, 1);
    EXPECT_FALSE(booster->enabled());
    EXPECT_FALSE(boosterBar->gameObject().activeSelf());
}

TEST_F(PowerUpsTest, AMagnetOfTenSecondsDrainsInAboutAHundredTicks) {
    GameConstantValues::MagnetPowerTime = 10;
    magnet->setEnabled(true);
    magnet->CallStart();
    EXPECT_TRUE(magnetLook->activeSelf());
    EXPECT_FLOAT_EQ(magnetBar->maxValue(), 10);
    int ticks = 0;
    float last = magnetBar->value();
    while (magnet->enabled() && ticks < 1000) {
        engine::frames(rt, 1);
        // A tick is a frame on which the bar moved, so idle frames in between don't count: 10
        // seconds in about 100 ticks means roughly 0.1 a tick.
        if (magnetBar->value() != last) ++ticks;
        last = magnetBar->value();
    }
    EXPECT_NEAR(ticks, 100, 1);
    EXPECT_FALSE(magnet->enabled());
    EXPECT_FALSE(magnetLook->activeSelf());
    EXPECT_FLOAT_EQ(magnetBar->value(), magnetBar->minValue());
}

TEST_F(PowerUpsTest, StoppingBothRestoresTheMultiplier) {
    pickBooster();
    magnet->setEnabled(true);
    magnet->CallStart();
    magnet->StopMagnet();
    booster->StopScoreBooster();
    EXPECT_FLOAT_EQ(GameConstantValues::ScoreBooster, 1);
    EXPECT_FALSE(magnet->enabled());
    EXPECT_FALSE(booster->enabled());
}

}  // namespace
