/*
 * Checks buying the two power upgrades against the store, the static game values and the labels
 * and buttons of the shop. The fixture wires the shop while it is switched off, and a test puts
 * its balance in the store before calling open(), since the shop fills its view on activation. A
 * purchase then has to change the stored balance, the stored power and the static time together,
 * while a refused one leaves them alone and opens the not-enough panel.
 */
#include "progression/shop_operations.h"

#include "progression/dont_have_coins.h"
#include "progression_fixture.h"

namespace {

class ShopTest : public ProgressionTest {
protected:
    engine::GameObject* root = nullptr;
    ShopOperations* shop = nullptr;

    void SetUp() override {
        ProgressionTest::SetUp();
        // What the first menu load leaves in a fresh store.
        store.setFloat("MagnetPower", 10);
        store.setFloat("ScorePower", 10);
        root = &object("Shop", nullptr, false);
        shop = &root->addComponent<ShopOperations>();
        shop->MagnetText = label("MagnetPrice", root);
        shop->ScoreText = label("ScorePrice", root);
        shop->CoinsText = label("Coins", root);
        shop->CarrotsText = label("Carrots", root);
        shop->Magnet = image("MagnetBar", root);
        shop->Score = image("ScoreBar", root);
        shop->MagnetBTN = button("UpgradeMagnet", root);
        shop->ScoreBTN = button("UpgradeScore", root);
        shop->Shop = object("Content", root);
        engine::GameObject& poor = object("NoCoins", root);
        // Switched off before the component is added, so the component does not wake until the
        // shop opens the panel, by which time its video button is wired.
        poor.setActive(false);
        auto& dontHave = poor.addComponent<DontHaveCoins>();
        dontHave.rewarded = button("Video", &poor);
        shop->DontHaveCoins = poor;
    }
    // Activates the shop so that it reads the store. Values stored after this call do not reach
    // the labels by themselves.
    void open() { restart(*root); }
};

TEST_F(ShopTest, FreshStoreShowsFirstPricesAndBars) {
    store.setInt("TotalCoins", 3);
    store.setInt("TotalCarrots", 4);
    open();
    EXPECT_EQ(shop->MagnetText->text, "250");
    EXPECT_EQ(shop->ScoreText->text, "150");
    // The bar is the power time over its maximum. Eight upgrades of 2 s on top of 10 s make 26 s,
    // so a fresh bar stands at 10/26.
    EXPECT_FLOAT_EQ(shop->Magnet->fillAmount(), 10.f / 26);
    EXPECT_FLOAT_EQ(shop->Score->fillAmount(), 10.f / 26);
    EXPECT_EQ(shop->CoinsText->text, "3");
    EXPECT_EQ(shop->CarrotsText->text, "4");
    EXPECT_TRUE(shop->Shop->activeSelf());
    EXPECT_FALSE(shop->DontHaveCoins->activeSelf());
}

TEST_F(ShopTest, PricesDoubleToTheEighthUpgradeThenDone) {
    const int magnet[] = {250, 500, 1000, 2000, 4000, 8000, 16000, 32000};
    const int score[] = {150, 300, 600, 1200, 2400, 4800, 9600, 19200};
    // Exactly the cost of everything: eight doubling prices add up to 255 times the first, so 250
    // * 255 = 63750 and 150 * 255 = 38250. The balance must end at 0.
    store.setInt("TotalCoins", 63750 + 38250);
    open();
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        const int before = stored("TotalCoins");
        EXPECT_EQ(shop->MagnetText->text, std::to_string(magnet[i]));
        shop->UpgradeMegnet();
        EXPECT_EQ(stored("TotalCoins"), before - magnet[i]);
        // The first upgrade (i = 0) gives 12 s and the eighth (i = 7) gives 26 s. The static value
        // and the stored one must agree after each press.
        EXPECT_FLOAT_EQ(GameConstantValues::MagnetPowerTime, 12.f + 2 * i);
        EXPECT_FLOAT_EQ(store.getFloat("MagnetPower"), 12.f + 2 * i);
        EXPECT_FLOAT_EQ(store.getFloat("MagnetUp"), float(i + 1));

        EXPECT_EQ(shop->ScoreText->text, std::to_string(score[i]));
        shop->UpgradeScore();
        EXPECT_EQ(stored("TotalCoins"), before - magnet[i] - score[i]);
        EXPECT_FLOAT_EQ(GameConstantValues::ScoreBoosterTime, 12.f + 2 * i);
    }
    EXPECT_EQ(stored("TotalCoins"), 0);
    EXPECT_EQ(shop->MagnetText->text, "Done!");
    EXPECT_EQ(shop->ScoreText->text, "Done!");
    EXPECT_FALSE(shop->MagnetBTN->interactable());
    EXPECT_FLOAT_EQ(shop->Magnet->fillAmount(), 1);

    // A press at the maximum changes nothing and opens the not-enough panel.
    store.setInt("TotalCoins", 100000);
    // The balance of 100000 is more than any price in the tables, so this refusal can come only
    // from the maximum and not from a lack of coins.
    shop->UpgradeMegnet();
    EXPECT_FLOAT_EQ(GameConstantValues::MagnetPowerTime, 26);
    EXPECT_EQ(stored("TotalCoins"), 100000);
    EXPECT_TRUE(shop->DontHaveCoins->activeSelf());
}

TEST_F(ShopTest, EighthMagnetUpgradeLeavesTheScoreButtonAlone) {
    // The state after seven upgrades: 10 + 7 * 2 = 24 s, and the next price is 250 * 2^7 = 32000,
    // which the balance covers exactly.
    store.setFloat("MagnetPower", 24);
    store.setFloat("MagnetUp", 7);
    GameConstantValues::MagnetPowerTime = 24;
    store.setInt("TotalCoins", 32000);
    open();
    shop->UpgradeMegnet();
    EXPECT_EQ(shop->MagnetText->text, "Done!");
    EXPECT_FALSE(shop->MagnetBTN->interactable());
    EXPECT_TRUE(shop->ScoreBTN->interactable());
    EXPECT_EQ(shop->ScoreText->text, "150");
}

TEST_F(ShopTest, OneCoinShortOpensThePanelAndWritesNothing) {
    store.setInt("TotalCoins", 249);
    open();
    // Switched off by hand so that the check after the press shows the opening panel switching it
    // back on.
    shop->DontHaveCoins->getComponent<DontHaveCoins>()->rewarded->setInteractable(false);
    // Comparing the number of keys also catches a write under a key that the test does not name.
    const size_t keys = store.size();
    shop->UpgradeMegnet();
    EXPECT_EQ(stored("TotalCoins"), 249);
    EXPECT_FLOAT_EQ(store.getFloat("MagnetPower"), 10);
    EXPECT_FALSE(store.hasKey("MagnetUp"));
    EXPECT_EQ(store.size(), keys);
    EXPECT_FLOAT_EQ(GameConstantValues::MagnetPowerTime, 10);
    EXPECT_TRUE(shop->DontHaveCoins->activeSelf());
    EXPECT_TRUE(shop->DontHaveCoins->getComponent<DontHaveCoins>()->rewarded->interactable());

    shop->CloseDonthaveCoins();
    EXPECT_FALSE(shop->DontHaveCoins->activeSelf());
    EXPECT_TRUE(shop->Shop->activeSelf());
}

}  // namespace
