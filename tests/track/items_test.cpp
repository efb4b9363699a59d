/*
 * Follows items from reveal to pickup and back to their place, using the runner, effect pools and
 * event counters of PickupsFixture. The runner stays put and the track root is moved along z, so
 * an item's world z is its distance ahead. Most tests step the runtime and let the trigger volumes
 * meet, while some call OnTriggerEnter directly to single out one condition. The last test needs
 * no item and counts how often an apple spot shows its apple.
 */
#include "platform/engine/log.h"
#include "track/probability_of_apple.h"
#include "pickups_fixture.h"

namespace {
class ItemsTest : public PickupsFixture {};

TEST_F(ItemsTest, AnItemIsRevealedWithItsBurstOnceTheRunnerIsWithinTwentyUnits) {
    InformationOfItem& near = item(TypeItems::coin, engine::vec3(0, 0, 15));
    InformationOfItem& far = item(TypeItems::Apple, engine::vec3(1.25f, 0, 30));
    rt.step(0.02f);
    EXPECT_TRUE(shown(near));
    EXPECT_EQ(spawnBurst->transform().parent(), &near.transform());
    EXPECT_EQ(spawnBurst->transform().localPosition(), engine::vec3(0));
    EXPECT_TRUE(spawnBurst->isPlaying());
    EXPECT_FALSE(shown(far));

    // 30 - 10 is exactly 20, so the limit itself still counts as within range.
    root->transform().setPosition(engine::vec3(0, 0, -10));  // 20 ahead now
    rt.step(0.02f);
    EXPECT_TRUE(shown(far));
    EXPECT_EQ(spawnBurst->transform().parent(), &near.transform());  // its one burst was still busy
}

TEST_F(ItemsTest, TouchingAPickupRaisesItsEventOnceAndHidesIt) {
    struct Case {
        TypeItems type;
        int coins, apples, carrots;
        const char* burst;
    };
    // A carrot has an event of its own but plays its burst from the apple pool.
    for (const Case& c : {Case{TypeItems::coin, 1, 0, 0, "EatCoin"}, Case{TypeItems::Apple, 0, 1, 0, "EatApple"},
                          Case{TypeItems::Carrot, 0, 0, 1, "EatApple"}}) {
        SCOPED_TRACE(int(c.type));
        coins = apples = carrots = 0;
        InformationOfItem& pickup = item(c.type, engine::vec3(0, 0, 3));
        rt.step(0.02f);
        ASSERT_TRUE(shown(pickup));
        root->transform().setPosition(engine::vec3(0, 0, -3));  // right on the runner
        engine::frames(rt, 5);
        EXPECT_EQ(coins, c.coins);
        EXPECT_EQ(apples, c.apples);
        EXPECT_EQ(carrots, c.carrots);
        EXPECT_FALSE(shown(pickup));
        // Only the mesh child is hidden. The holder stays active, so it can show its pickup again
        // on a later pass.
        EXPECT_TRUE(pickup.gameObject().activeSelf());
        auto* burst = rt.find(std::string("Effects/") + c.burst)->getComponent<ParticlePlaying>();
        EXPECT_TRUE(burst->IsPlay());
        EXPECT_EQ(burst->transform().position(), engine::vec3(0, 0.7f, 1.7f));
        rt.destroy(pickup.gameObject());
        root->transform().setPosition(engine::vec3(0));
        // Lets the 0.3 s burst run out. The carrot case needs the same single burst that the apple
        // case has just used.
        engine::seconds(rt, 0.5f);
    }
}

TEST_F(ItemsTest, ACollectedCoinStaysHiddenAfterARewindUntilItsPatchComesBack) {
    InformationOfItem& coin = item(TypeItems::coin, engine::vec3(0, 0, 5));
    rt.step(0.02f);
    root->transform().setPosition(engine::vec3(0, 0, -5));
    engine::frames(rt, 2);
    ASSERT_EQ(coins, 1);
    // Puts the coin 15 behind the runner. Moving the root back to 0 then brings it 5 ahead, where
    // a coin not yet taken would be revealed.
    root->transform().setPosition(engine::vec3(0, 0, -20));
    rt.step(0.02f);
    root->transform().setPosition(engine::vec3(0, 0, 0));  // rewound: in range again
    engine::frames(rt, 5);
    EXPECT_FALSE(shown(coin));

    patch->setActive(false);  // recycled
    patch->setActive(true);
    rt.step(0.02f);
    EXPECT_TRUE(shown(coin));
}

TEST_F(ItemsTest, OtherKindsOnlySpinAndGoBackToTheirPlace) {
    for (int kind = 3; kind <= 20; ++kind) {
        SCOPED_TRACE(kind);
        InformationOfItem& prop = item(TypeItems(kind), engine::vec3(0, 0, 0.2f));
        prop.transform().child(0)->gameObject().setActive(true);  // the mesh is shown by the scene
        // Lifted off its place, so that the check after hiding can tell a restored position from
        // an untouched one.
        prop.transform().setLocalPosition(engine::vec3(0, 3, 0.2f));
        engine::frames(rt, 10);  // 0.2 s at 50 degrees a second
        EXPECT_NEAR(prop.meshShow->transform().localEulerAngles().y, 10, 1e-3f);
        EXPECT_TRUE(shown(prop));
        // Called directly, since at a height of 3 the volumes do not meet. Even a certain touch
        // must neither hide these kinds nor raise an event.
        prop.OnTriggerEnter(*playerTrigger);
        EXPECT_TRUE(shown(prop));
        EXPECT_EQ(coins + apples + carrots, 0);

        prop.gameObject().setActive(false);
        EXPECT_EQ(prop.transform().localPosition(), engine::vec3(0, 0, 0.2f));
        rt.destroy(prop.gameObject());
        rt.step(0.02f);
    }
}

TEST_F(ItemsTest, AnItemIgnoresOtherTagsAndLogsWithoutAnEffectPlayer) {
    InformationOfItem& coin = item(TypeItems::coin, engine::vec3(0, 0, 2));
    // Without an effect player the item is still revealed and counted, and the lack of one is only
    // logged.
    GameConstantValues::EffectsManager.reset();
    engine::LogCapture log;
    rt.step(0.02f);
    EXPECT_TRUE(shown(coin));
    playerTrigger->gameObject().setTag("Untagged");
    coin.OnTriggerEnter(*playerTrigger);
    EXPECT_EQ(coins, 0);
    playerTrigger->gameObject().setTag("Player");
    coin.OnTriggerEnter(*playerTrigger);
    EXPECT_EQ(coins, 1);
    EXPECT_TRUE(log.contains("effect player"));
}

TEST_F(ItemsTest, TheAppleChanceFollowsItsLimits) {
    struct Case {
        int lower, upper, target;
        int expectedPercent;
    };
    // The draw includes the lower limit and leaves out the upper one. Limits 2 and 3 can only give
    // 2, hence 100 percent, while 0 and 3 give 0, 1 or 2, so a target of 2 comes up a third of the
    // time. The targets 5 and -1 are out of reach.
    for (const Case& c : {Case{2, 3, 2, 100}, Case{0, 3, 5, 0}, Case{0, 3, -1, 0}, Case{0, 3, 2, 33}}) {
        SCOPED_TRACE(c.target);
        engine::GameObject& spot = rt.createObject("AppleSpot");
        spot.setActive(false);
        engine::GameObject& apple = rt.createObject("Apple", &spot.transform());
        auto& chance = spot.addComponent<ProbabilityOfApple>();
        chance.Item = &apple;
        chance.lowerLimit = c.lower;
        chance.UpperLimit = c.upper;
        chance.TargetValue = c.target;
        int present = 0;
        for (int pass = 0; pass < 1200; ++pass) {
            spot.setActive(true);
            present += apple.activeSelf() ? 1 : 0;
            spot.setActive(false);
        }
        // Over 1200 passes a chance of one third strays by about 1.4 points as a rule, so 4 leaves
        // room for nearly three times that.
        EXPECT_NEAR(present * 100 / 1200, c.expectedPercent, 4);
    }
}
}  // namespace
