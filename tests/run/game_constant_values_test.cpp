/*
 * Checks the static values a run shares and the two calculations built on them: the carrot price
 * of a continue and the conversion of seconds into physics steps. The values are static and
 * outlive a test, so the fixture resets them on both sides of it. The step count comes in two
 * forms, one given the step length and one that reads it from the live engine runtime.
 */
#include "run/game_constant_values.h"

#include <gtest/gtest.h>

#include "platform/engine/log.h"
#include "platform/engine/runtime.h"
#include "track/effects_manager.h"

namespace {

struct GameConstantValuesTest : ::testing::Test {
    void SetUp() override { GameConstantValues::ResetToInitialValues(); }
    void TearDown() override { GameConstantValues::ResetToInitialValues(); }
};

// SetUp has just run the reset, so these expectations pin what ResetToInitialValues writes.
TEST_F(GameConstantValuesTest, ProcessStartsFromTheInitialValues) {
    using G = GameConstantValues;
    EXPECT_EQ(G::PlayerID, 1);
    EXPECT_FLOAT_EQ(G::GameSpeed, 0.5f);
    EXPECT_FLOAT_EQ(G::StartGameSpeed, 0.5f);
    EXPECT_FLOAT_EQ(G::GameSpeedIncreamentInterval, 30);
    EXPECT_FLOAT_EQ(G::GameSpeedIncreamentValue, 0.01f);
    EXPECT_FALSE(G::IsGameStarted);
    EXPECT_EQ(G::UnicornScenes, engine::vec2(480, 800));
    EXPECT_FALSE(G::IsPlayerDead);
    EXPECT_FALSE(G::PlayerTrans);
    EXPECT_FALSE(G::EffectsManager);
    EXPECT_EQ(G::CurrentCoinsCount, 0);
    EXPECT_TRUE(G::IsToturial);
    EXPECT_FLOAT_EQ(G::MagnetPowerTime, 10);
    EXPECT_FLOAT_EQ(G::MaxMagnetPowerTime, 26);
    EXPECT_FLOAT_EQ(G::ScoreBooster, 1);
    EXPECT_FLOAT_EQ(G::ScoreBoosterTime, 10);
    EXPECT_FLOAT_EQ(G::MaxScoreBoosterTime, 26);
    EXPECT_FLOAT_EQ(G::CurrentScore, 0);
    EXPECT_EQ(G::SaveMeCount, 0);
    EXPECT_EQ(G::TotalCarrots, 0);
    EXPECT_EQ(G::BestScore, 1000);
    EXPECT_EQ(G::AppleCount, 0);
}

TEST_F(GameConstantValuesTest, ContinuePriceDoublesTheContinuesUsed) {
    // The price is twice the continues used, except that the first one costs 1 instead of 0: after
    // 3 continues it is 6, after 10 it is 20.
    const int prices[] = {1, 2, 4, 6, 8, 20};
    const int used[] = {0, 1, 2, 3, 4, 10};
    for (size_t i = 0; i < std::size(used); ++i) {
        GameConstantValues::SaveMeCount = used[i];
        EXPECT_EQ(GameConstantValues::CarrotRequired(), prices[i]) << "after " << used[i] << " continues";
    }
}

TEST_F(GameConstantValuesTest, SecondsBecomeWholePhysicsStepsRoundedUp) {
    struct Case {
        int seconds;
        float step;
        int steps;
    };
    // Whole quotients must stay whole although 0.03f lies slightly below 0.03: 3 s gives 100, not
    // 101. Real remainders round up: 7 / 0.03 is 233.3 and gives 234.
    const Case cases[] = {{3, 0.02f, 150}, {3, 0.03f, 100}, {3, 0.04f, 75}, {1, 0.03f, 34},
                          {0, 0.02f, 0},   {1, 0.02f, 50},  {7, 0.03f, 234}};
    for (const Case& c : cases)
        EXPECT_EQ(GameConstantValues::SecondsToTimePerFrame(c.seconds, c.step), c.steps)
            << c.seconds << " s at " << c.step << " s";
}

TEST_F(GameConstantValuesTest, StepCountUsesTheRunningPhysicsStep) {
    engine::Runtime runtime;
    // With no step set, the runtime uses 0.02 s, hence 3 / 0.02 = 150.
    EXPECT_EQ(GameConstantValues::SecondsToTimePerFrame(3), 150);
    runtime.setFixedDeltaTime(0.03f);
    EXPECT_EQ(GameConstantValues::SecondsToTimePerFrame(3), 100);
    runtime.setFixedDeltaTime(0.04f);
    EXPECT_EQ(GameConstantValues::SecondsToTimePerFrame(3), 75);
}

TEST_F(GameConstantValuesTest, AStepThatCannotCountGivesNoStepsAndALogLine) {
    engine::LogCapture capture;
    EXPECT_EQ(GameConstantValues::SecondsToTimePerFrame(3, 0.0f), 0);
    EXPECT_EQ(GameConstantValues::SecondsToTimePerFrame(3, -0.02f), 0);
    // NaN compares false with every number, so a plain "step <= 0" test would let it through.
    EXPECT_EQ(GameConstantValues::SecondsToTimePerFrame(3, std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_TRUE(capture.contains("cannot count steps"));
}

}  // namespace
