/*
 * Places collectible items and a falling road section near the runner of a started run and checks
 * what happens as frames are stepped. Items report through static events, which the fixture turns
 * into counters. The static player and effects pointers are set to the current scene before the
 * run starts.
 */
#include <gtest/gtest.h>

#include "run/runner_fixture.h"
#include "track/information_of_item.h"
#include "track/road_gifts.h"

using engine::vec3;

namespace {

struct TrackItemsTest : ::testing::Test {
    runtest::RunnerScene scene;
    int coins = 0, apples = 0, carrots = 0;
    void SetUp() override {
        GameConstantValues::PlayerTrans = &scene.runner->transform();
        GameConstantValues::EffectsManager = scene.effects->getComponent<EffectsManager>();
        InformationOfItem::OnCollectCoin.add(this, [this] { ++coins; });
        InformationOfItem::OnCollectApple.add(this, [this] { ++apples; });
        InformationOfItem::OnCollectCarrot.add(this, [this] { ++carrots; });
        scene.startRun();
        scene.seconds(0.3f);
    }
    void TearDown() override {
        // The events are static and the handlers capture this fixture, so a handler left behind
        // would be called on a destroyed test.
        InformationOfItem::OnCollectCoin.removeAll(this);
        InformationOfItem::OnCollectApple.removeAll(this);
        InformationOfItem::OnCollectCarrot.removeAll(this);
    }
    InformationOfItem& item(TypeItems type, vec3 at) {
        // Type and look are set before the batch closes, so the item is complete when it first
        // runs. The look begins hidden; finding it active therefore proves a reveal.
        scene.rt.beginCreationBatch();
        engine::GameObject& holder = scene.addVolume("Item", "Untagged", at);
        engine::GameObject& look = scene.rt.createObject("Look", &holder.transform());
        look.setActive(false);
        auto& info = holder.addComponent<InformationOfItem>();
        info.typeItem = type;
        info.meshShow = &look;
        scene.rt.endCreationBatch();
        return info;
    }
};

TEST_F(TrackItemsTest, ItemsAreRevealedInReachAndCollectedOnContact) {
    InformationOfItem& coin = item(TypeItems::coin, vec3(0, 0.5f, 15));
    scene.frames(1);
    engine::GameObject& look = coin.transform().child(0)->gameObject();
    EXPECT_TRUE(look.activeSelf());  // within 20 units: shown at once
    coin.transform().setPosition(vec3(0, 0.5f, 0.2f));
    scene.frames(2);
    EXPECT_EQ(coins, 1);
    EXPECT_FALSE(look.activeSelf());
    const auto played = scene.effectsPlayed();
    EXPECT_NE(std::find(played.begin(), played.end(), "Coins"), played.end());

    // Both lie 30 units ahead, outside the reach of 20. The magnet lies on the spot where the coin
    // was collected, yet no counter may move.
    item(TypeItems::Apple, vec3(1.25f, 0.5f, 30));
    item(TypeItems::Carrot, vec3(-1.25f, 0.5f, 30));
    InformationOfItem& inert = item(TypeItems::magnet, vec3(0, 0.5f, 0.2f));
    scene.frames(2);
    EXPECT_FALSE(inert.transform().child(0)->gameObject().activeSelf());  // never revealed
    EXPECT_EQ(coins, 1);
    EXPECT_EQ(apples + carrots, 0);
}

TEST_F(TrackItemsTest, ASprungRoadSectionIsNoGround) {
    scene.rt.beginCreationBatch();
    engine::GameObject& section = scene.rt.createObject("Section");
    // With a height of 1 and its centre at -0.5, the section has its top at 0, just below a runner
    // dropped from 0.3.
    section.transform().setPosition(vec3(0, -0.5f, 0));
    section.addComponent<engine::BoxCollider>().setSize(vec3(1.25f, 1, 3));
    auto& gift = section.addComponent<RoadGifts>();
    gift.parentTran = &section;
    gift.timeFall = {0.3f, 0.3f};  // the wait before the drop, drawn at random, held at one length
    scene.rt.endCreationBatch();
    // The normal ground is switched off, so the section alone has to carry the runner.
    for (auto* g : scene.ground) g->setActive(false);
    // The runner drops onto the section.
    scene.runner->transform().setPosition(vec3(0, 0.3f, 0));
    scene.seconds(0.2f);
    scene.seconds(0.8f);  // dip, rise and the wait
    scene.seconds(0.2f);
    EXPECT_TRUE(gift.GetStatusTrap());
    EXPECT_FALSE(scene.hero->CheckNearGround(2));
    scene.seconds(2.5f);
    EXPECT_FALSE(gift.GetStatusTrap());
    EXPECT_LT(section.transform().position().y, -100);
}

}  // namespace
