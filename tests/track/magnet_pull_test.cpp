/*
 * Checks the coin magnet from its search to the coin's arrival. The fixture puts a disabled
 * MagnetManager on the runner, and pickMagnet enables and starts it. Its ticks look for coins and
 * give each one found a UnicornTowardsMagnet, which takes the coin off its patch and moves it to
 * the target. When the pull ends, the coin is counted and goes back to its patch, hidden.
 */
#include "platform/engine/ui/slider.h"
#include "track/magnet_manager.h"
#include "track/unicorn_towards_magnet.h"
#include "pickups_fixture.h"

namespace {
class MagnetPullTest : public PickupsFixture {
protected:
    MagnetPullTest() {
        target = &rt.createObject("CoinsTarget", &runner->transform());
        // Three units to the side, out of reach of the runner's own trigger, so a coin that gets
        // here is counted by its pull and not by a touch.
        target->transform().setLocalPosition(engine::vec3(3, 1, 0));
        engine::GameObject& bar = rt.createObject("MagnetBar");
        bar.setActive(false);
        magnet = &runner->addComponent<MagnetManager>();
        magnet->MagnetBooster = &bar.addComponent<engine::Slider>();
        magnet->CoinsTarget = target;
        magnet->setEnabled(false);
    }
    void pickMagnet() {
        magnet->setEnabled(true);
        magnet->CallStart();
    }
    // Steps until the magnet's next tick has looked for coins.
    void untilTick() {
        // A tick shows itself by changing the slider's value. The limit of 10 steps ends the wait
        // if no tick comes.
        const float before = magnet->MagnetBooster->value();
        for (int i = 0; i < 10 && magnet->MagnetBooster->value() == before; ++i) rt.step(0.02f);
    }
    engine::GameObject* target = nullptr;
    MagnetManager* magnet = nullptr;
};

TEST_F(MagnetPullTest, PullsOnlyShowingCoinsInReachAndCountsEachOnceOnArrival) {
    InformationOfItem& pulled = item(TypeItems::coin, engine::vec3(-1.25f, 0, 6));
    InformationOfItem& collected = item(TypeItems::coin, engine::vec3(1.25f, 0, 5));
    InformationOfItem& outOfReach = item(TypeItems::coin, engine::vec3(0, 0, 14));
    InformationOfItem& apple = item(TypeItems::Apple, engine::vec3(0, 0, 8));
    rt.step(0.02f);
    // This coin is nearer than the one that gets pulled, so only its hidden mesh can keep the
    // magnet from taking it.
    collected.transform().child(0)->gameObject().setActive(false);  // taken earlier in this pass

    pickMagnet();
    untilTick();
    auto* pull = UnicornTowardsMagnet::pulling(pulled.gameObject());
    ASSERT_NE(pull, nullptr);
    EXPECT_EQ(pulled.transform().parent(), nullptr);  // off the patch
    EXPECT_EQ(pull->oldParent.get(), &patch->transform());
    EXPECT_EQ(pull->myMagnet.get(), target);
    EXPECT_EQ(UnicornTowardsMagnet::pulling(collected.gameObject()), nullptr);
    EXPECT_EQ(UnicornTowardsMagnet::pulling(outOfReach.gameObject()), nullptr);
    EXPECT_EQ(UnicornTowardsMagnet::pulling(apple.gameObject()), nullptr);

    // The track moves on; the pulled coin does not ride with it. Later ticks add no second pull.
    root->transform().setPosition(engine::vec3(0, 0, -0.5f));
    const engine::vec3 start = pulled.transform().position();
    engine::frames(rt, 10);
    EXPECT_EQ(UnicornTowardsMagnet::pulling(pulled.gameObject()), pull);
    // Ten frames must close more than 0.9 of the distance, so the coin is really moving and not
    // just detached.
    EXPECT_LT(glm::distance(pulled.transform().position(), target->transform().position()),
              glm::distance(start, target->transform().position()) - 0.9f);

    for (int i = 0; i < 200 && UnicornTowardsMagnet::pulling(pulled.gameObject()); ++i) rt.step(0.02f);
    rt.step(0.02f);
    EXPECT_EQ(UnicornTowardsMagnet::pulling(pulled.gameObject()), nullptr);
    EXPECT_EQ(coins, 1);
    EXPECT_EQ(pulled.transform().parent(), &patch->transform());
    // The root has moved by -0.5 since the pull began, so it is the local place that is restored,
    // not the old world position.
    EXPECT_EQ(pulled.transform().localPosition(), engine::vec3(-1.25f, 0, 6));
    EXPECT_FALSE(shown(pulled));

    // Back on its patch it stays hidden and is not pulled again during this pass.
    engine::seconds(rt, 1);
    EXPECT_EQ(coins, 1);
    EXPECT_FALSE(shown(pulled));
    EXPECT_EQ(UnicornTowardsMagnet::pulling(pulled.gameObject()), nullptr);
}

TEST_F(MagnetPullTest, ACoinWhoseTargetIsGoneEndsItsPullAtOnce) {
    InformationOfItem& coin = item(TypeItems::coin, engine::vec3(0, 0, 4));
    rt.step(0.02f);
    pickMagnet();
    untilTick();
    ASSERT_NE(UnicornTowardsMagnet::pulling(coin.gameObject()), nullptr);
    // Stopping the magnet leaves pulls under way alone, so the lost target is what ends this one.
    magnet->StopMagnet();
    rt.destroy(*target);
    engine::frames(rt, 2);
    EXPECT_EQ(UnicornTowardsMagnet::pulling(coin.gameObject()), nullptr);
    // A pull cut short still counts its coin, though the coin never reached the target.
    EXPECT_EQ(coins, 1);
    EXPECT_EQ(coin.transform().parent(), &patch->transform());
}

TEST_F(MagnetPullTest, AFastPullStillArrives) {
    // A step this long can jump right over the arrival zone, from short of it on one side to
    // beyond it on the other. The pull must still end and count the coin once.
    magnet->speedMove = 0.7f;  // more than twice the arrival distance
    InformationOfItem& coin = item(TypeItems::coin, engine::vec3(0, 0, 5));
    rt.step(0.02f);
    pickMagnet();
    engine::frames(rt, 30);
    EXPECT_EQ(coins, 1);
    EXPECT_EQ(UnicornTowardsMagnet::pulling(coin.gameObject()), nullptr);
}
}  // namespace
