/*
 * Checks which unicorn the progress view offers and what a claim does with it. On activation the
 * view picks the lowest unicorn not yet owned, stores its number and puts its texture on the
 * preview material. Raising the static claim event stands for a finished video: the offered
 * unicorn becomes owned and selected, the player's materials change, the view closes and the next
 * offer is stored. Ownership lives in the store as one key per unicorn, so tests prepare it before
 * activating the view.
 */
#include "progression/unlock_unicorn_at_progress.h"

#include "progression_fixture.h"
#include "services/reward_video_ad_caller_zor.h"

namespace {

class UnlockTest : public ProgressionTest {
protected:
    engine::GameObject* root = nullptr;
    UnlockUnicornAtProgress* unlock = nullptr;

    void SetUp() override {
        ProgressionTest::SetUp();
        root = &object("ProgressView", nullptr, false);
        unlock = &root->addComponent<UnlockUnicornAtProgress>();
        unlock->UnicornMat = engine::Material::create("preview");
        unlock->PlayerMat = engine::Material::create("body");
        unlock->PlayerMat1 = engine::Material::create("mane");
        // Unicorn numbers index this list directly. The offers run from 1 to 11, so twelve entries
        // are needed.
        for (int i = 0; i < 12; ++i) unlock->textures.push_back(engine::Texture2D::create(1, 1));
        unlock->fillBar = image("Bar", root);
        // The view serves as its own panel here, so closing the panel after a claim also
        // deactivates the component and ends its listening to the event.
        unlock->progressPanel = root;
    }
    const engine::TextureHandle& texture(int i) const { return unlock->textures[size_t(i)]; }
};

TEST_F(UnlockTest, FreshStoreOffersUnicornOne) {
    root->setActive(true);
    EXPECT_EQ(stored("FirstUnlocked"), 1);
    EXPECT_EQ(unlock->UnicornMat->mainTexture(), texture(1));
    EXPECT_TRUE(logs.contains("Value is 1"));
}

TEST_F(UnlockTest, ClaimGrantsSelectsGoesHomeAndOffersTheNext) {
    // Owning 1 to 3 makes 4 the first free number.
    for (int n = 1; n <= 3; ++n) store.setInt("Unicorn" + std::to_string(n), 1);
    root->setActive(true);
    EXPECT_EQ(stored("FirstUnlocked"), 4);
    RewardVideoAdCaller_ZOR::OnClaimUnicorn.raise();
    EXPECT_EQ(stored("Unicorn4"), 1);
    EXPECT_EQ(stored("LastSelected"), 4);
    EXPECT_EQ(unlock->PlayerMat->mainTexture(), texture(4));
    EXPECT_EQ(unlock->PlayerMat1->mainTexture(), texture(4));
    EXPECT_FALSE(root->activeSelf());
    // The next offer is already prepared although the view has just closed, and the preview
    // material follows it.
    EXPECT_EQ(stored("FirstUnlocked"), 5);
    EXPECT_EQ(unlock->UnicornMat->mainTexture(), texture(5));
    EXPECT_TRUE(logs.contains("no run manager to go home with"));

    // Inactive, the view no longer answers the claim video.
    RewardVideoAdCaller_ZOR::OnClaimUnicorn.raise();
    EXPECT_EQ(stored("Unicorn5"), 0);
}

// A stale offer (bought meanwhile) is never shown again, and with all owned nothing is offered.
TEST_F(UnlockTest, TheOfferIsTheFirstNotOwnedOrNone) {
    store.setInt("FirstUnlocked", 1);
    store.setInt("Unicorn1", 1);
    root->setActive(true);
    EXPECT_EQ(stored("FirstUnlocked"), 2);
    EXPECT_TRUE(UnlockUnicornAtProgress::HasOffer());
    root->setActive(false);

    for (int n = 1; n <= 11; ++n) store.setInt("Unicorn" + std::to_string(n), 1);
    // A selection that no offer matches, so any effect of the claim raised below would show as a
    // change from 2.
    store.setInt("LastSelected", 2);
    root->setActive(true);
    // 0 stands for no offer, which is possible because the numbering starts at 1.
    EXPECT_EQ(stored("FirstUnlocked"), 0);
    EXPECT_FALSE(UnlockUnicornAtProgress::HasOffer());
    RewardVideoAdCaller_ZOR::OnClaimUnicorn.raise();
    EXPECT_EQ(stored("LastSelected"), 2);
}

TEST_F(UnlockTest, BarAnimatesUpToItsValueAfterASecond) {
    unlock->fillBar->setFillAmount(0.6f);
    root->setActive(true);
    // Activation takes the bar's current fill as the target and then empties the bar, so the fill
    // has to be set before the view is switched on.
    EXPECT_FLOAT_EQ(unlock->FillValue, 0.6f);
    EXPECT_EQ(unlock->fillBar->fillAmount(), 0);
    // 0.9 s falls inside the one-second delay, 1.2 s is past it with the bar moving, and by 2.2 s
    // the bar has reached its target.
    wait(0.9f);
    EXPECT_EQ(unlock->fillBar->fillAmount(), 0);
    wait(0.3f);
    EXPECT_GT(unlock->fillBar->fillAmount(), 0);
    wait(1);
    EXPECT_FLOAT_EQ(unlock->fillBar->fillAmount(), 0.6f);
}

TEST_F(UnlockTest, EmptyBarDoesNotAnimate) {
    unlock->fillBar->setFillAmount(0);
    root->setActive(true);
    wait(3);
    EXPECT_EQ(unlock->fillBar->fillAmount(), 0);
}

}  // namespace
