/*
 * Drives the unicorn carousel through browsing, buying and selecting, then checks that the chosen
 * unicorn's texture reaches the material. The settings store is the shared state: currencies,
 * ownership under "Unicorn" plus the index, and the ridden unicorn under "LastSelected". The panel
 * tests write the store first and then call open(), so the panel starts from those values. Later
 * checks read both the store and the widgets, since an action has to change the two together.
 */
#include "progression/character_selection.h"

#include "progression/active_picked_unicorn.h"
#include "progression_fixture.h"

namespace {

using PurchaseType = CharacterSelection::PurchaseType;

// SetUp wires a complete panel but leaves it inactive, which gives a test the chance to fill the
// store before open().
class SelectionTest : public ProgressionTest {
protected:
    engine::GameObject* root = nullptr;
    CharacterSelection* panel = nullptr;

    void SetUp() override {
        ProgressionTest::SetUp();
        root = &object("HeroSelection", nullptr, false);
        panel = &root->addComponent<CharacterSelection>();
        panel->ScoreText = label("Score", root);
        panel->ApplesText = label("Apples", root);
        panel->CarrotsText = label("Carrots", root);
        panel->CoinsText = label("Coins", root);
        panel->PurchaseWithCoins = label("CoinPrice", root);
        panel->PurchaseWithApple = label("ApplePrice", root);
        panel->ParentObject = &object("Strip", root).transform();
        panel->SelectionPanel = object("Carousel", root);
        panel->DontHaveCoin = object("NoCoins", root, false);
        panel->DontHaveApple = object("NoApples", root, false);
        panel->Selected = object("Selected", root);
        panel->Unlocked = object("Select", root);
        panel->CoinsPurchase = object("BuyCoins", root);
        panel->ApplePurchase = object("BuyApples", root);
        panel->left = button("Left", root);
        panel->right = button("Right", root);
        // Price and purchaseTypes run in parallel by index: 0 is free, 1 costs 500 coins, 2 costs
        // 30 apples and 3 costs 1000 coins. The lengths must agree.
        panel->Price = {0, 500, 30, 1000};
        panel->purchaseTypes = {PurchaseType::Coins, PurchaseType::Coins, PurchaseType::Apple, PurchaseType::Coins};
    }

    void open() { restart(*root); }
    bool shown(const engine::Ref<engine::GameObject>& o) const { return o->activeSelf(); }
};

TEST_F(SelectionTest, OpensAtTheFirstUnicornWithLeftDisabledWhateverIsRidden) {
    // Unicorn 2 is ridden and owned, yet the panel must not open there.
    store.setInt("LastSelected", 2);
    store.setInt("Unicorn2", 1);
    store.setInt("TotalCoins", 77);
    store.setInt("BestScore", 12);
    open();
    panel->Right();
    panel->Right();
    // Closes and reopens the panel two places along, so index, offset and strip position all have
    // something to reset.
    root->setActive(false);
    root->setActive(true);

    EXPECT_EQ(panel->CurrentUnicornIndex, 0);
    EXPECT_EQ(panel->MoveByValue, 0);
    EXPECT_EQ(panel->ParentObject->localPosition(), engine::vec3(0));
    EXPECT_FALSE(panel->left->interactable());
    EXPECT_TRUE(panel->right->interactable());
    EXPECT_EQ(panel->CoinsText->text, "77");
    EXPECT_EQ(panel->ScoreText->text, "12");
}

TEST_F(SelectionTest, FreeUnicornIsOwnedWithoutAKeyAndSelectingItStoresIt) {
    // With another unicorn ridden, the free one on show is owned but not selected, which is the
    // state that offers Select.
    store.setInt("LastSelected", 1);
    open();
    EXPECT_FALSE(shown(panel->CoinsPurchase));
    EXPECT_FALSE(shown(panel->ApplePurchase));
    EXPECT_FALSE(shown(panel->Selected));
    EXPECT_TRUE(shown(panel->Unlocked));
    EXPECT_FALSE(store.hasKey("Unicorn0"));

    panel->SelectUnicorn();
    // The default of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(stored("LastSelected", -1), 0);
    EXPECT_TRUE(shown(panel->Selected));
    EXPECT_FALSE(shown(panel->Unlocked));
}

TEST_F(SelectionTest, StripEasesTowardTheUnicornOnShow) {
    open();
    panel->Right();
    // One place along is 570 units, and the strip moves left to bring the next unicorn in.
    EXPECT_EQ(panel->newPos, engine::vec3(-570, 0, 0));
    runtime.step(0.02f);  // one physics step closes a tenth of the gap
    EXPECT_NEAR(panel->ParentObject->localPosition().x, -57, 1e-3);
    // Each step leaves nine tenths of the gap, so it shrinks as 570 x 0.9^n and never quite
    // closes. It is under 0.5 after 67 steps, about 1.3 s, well within this wait.
    wait(3);
    EXPECT_NEAR(panel->ParentObject->localPosition().x, -570, 0.5);
}

TEST_F(SelectionTest, BuyingWithExactlyThePriceLeavesZeroAndOffersSelect) {
    // Equal to the price, the edge case: having exactly enough must count as enough.
    store.setInt("TotalCoins", 500);
    open();
    panel->Right();
    EXPECT_TRUE(shown(panel->CoinsPurchase));
    EXPECT_EQ(panel->PurchaseWithCoins->text, "500");

    panel->Buy();
    // Read with -1 as default, so a balance key that was removed would not pass for zero.
    EXPECT_EQ(stored("TotalCoins", -1), 0);
    EXPECT_EQ(stored("Unicorn1"), 1);
    EXPECT_EQ(panel->CoinsText->text, "0");
    EXPECT_EQ(stored("LastSelected"), 0);  // buying does not select
    EXPECT_FALSE(shown(panel->CoinsPurchase));
    EXPECT_TRUE(shown(panel->Unlocked));
}

TEST_F(SelectionTest, ApplePricedUnicornShowsOnlyTheAppleButtonWithThePriceOnBothLabels) {
    open();
    panel->Right();
    panel->Right();
    EXPECT_TRUE(shown(panel->ApplePurchase));
    EXPECT_FALSE(shown(panel->CoinsPurchase));
    EXPECT_EQ(panel->PurchaseWithApple->text, "30");
    // The price goes to both labels whatever the currency; the purchase type decides only which
    // button is visible.
    EXPECT_EQ(panel->PurchaseWithCoins->text, "30");
}

TEST_F(SelectionTest, NotEnoughOfEitherCurrencyOpensItsPanelAndWritesNothing) {
    struct Case {
        int index;
        int coins, apples;
        const char* opened;
    };
    // Each case is one short in the currency asked for and rich in the other: 499 of 500 coins
    // with 1000 apples, then 29 of 30 apples with 10000 coins. The other currency must not stand
    // in.
    for (const Case c : {Case{1, 499, 1000, "NoCoins"}, Case{2, 10000, 29, "NoApples"}}) {
        SCOPED_TRACE(c.index);
        // Both rounds share one store, so the balances of the first must not reach the second.
        store.deleteAll();
        store.setInt("TotalCoins", c.coins);
        store.setInt("TotalApples", c.apples);
        open();
        // open() puts the panel back at index 0, so the number of steps equals the index wanted.
        for (int i = 0; i < c.index; ++i) panel->Right();
        panel->Buy();
        EXPECT_EQ(stored("TotalCoins"), c.coins);
        EXPECT_EQ(stored("TotalApples"), c.apples);
        EXPECT_FALSE(store.hasKey("Unicorn" + std::to_string(c.index)));
        EXPECT_TRUE(runtime.find("HeroSelection/" + std::string(c.opened)));
        EXPECT_FALSE(shown(panel->SelectionPanel));

        // One call closes whichever panel is open and brings the carousel back.
        panel->HideDontHave();
        EXPECT_FALSE(shown(panel->DontHaveCoin));
        EXPECT_FALSE(shown(panel->DontHaveApple));
        EXPECT_TRUE(shown(panel->SelectionPanel));
    }
}

TEST_F(SelectionTest, NotEnoughPanelsGrantTheirCurrency) {
    store.setInt("TotalCoins", 5);
    store.setInt("TotalApples", 1);
    open();
    panel->ShowGetCoins();
    panel->AddCoins();
    panel->AddApple();
    // The grants are 200 coins and 20 apples, added to the balance: 5 + 200 and 1 + 20. The labels
    // follow at once, without reopening.
    EXPECT_EQ(stored("TotalCoins"), 205);
    EXPECT_EQ(stored("TotalApples"), 21);
    EXPECT_EQ(panel->CoinsText->text, "205");
    EXPECT_EQ(panel->ApplesText->text, "21");
    EXPECT_TRUE(shown(panel->SelectionPanel));
}

TEST_F(SelectionTest, BrowseButtonsGuardTheEnds) {
    open();
    // Four unicorns take three steps from first to last. The same three steps back must bring the
    // offset to exactly 0.
    for (int i = 0; i < 3; ++i) panel->Right();
    EXPECT_EQ(panel->CurrentUnicornIndex, 3);
    EXPECT_FALSE(panel->right->interactable());
    EXPECT_TRUE(panel->left->interactable());
    for (int i = 0; i < 3; ++i) panel->Left();
    EXPECT_EQ(panel->MoveByValue, 0);
    EXPECT_FALSE(panel->left->interactable());
    EXPECT_TRUE(panel->right->interactable());
}

TEST_F(SelectionTest, MissingReferencesAreLoggedNotFatal) {
    engine::GameObject& bare = object("Bare", nullptr, false);
    auto& empty = bare.addComponent<CharacterSelection>();
    bare.setActive(true);
    // With no prices, labels or buttons assigned, browsing still moves the index to 1, which is
    // the number in the logged message.
    empty.Right();
    empty.Buy();
    empty.SelectUnicorn();
    EXPECT_TRUE(logs.contains("Cannot buy unicorn 1"));
}

TEST(ActivePickedUnicorn, DressesTheMaterialInTheRiddenUnicorn) {
    engine::Runtime runtime;
    platform::Settings store;
    // ActivePickedUnicorn is given no store directly, so the local one is installed as the current
    // settings before the object wakes.
    platform::Settings::setCurrent(&store);
    store.setInt("LastSelected", 1);
    engine::GameObject& o = runtime.createObject("Unicorn");
    // Inactive until material and textures are assigned, because the dressing happens on
    // activation.
    o.setActive(false);
    auto& picked = o.addComponent<ActivePickedUnicorn>();
    picked.UnicornMat = engine::Material::create();
    picked.textures = {engine::Texture2D::create(1, 1), engine::Texture2D::create(1, 1)};
    o.setActive(true);
    // "LastSelected" is the index into textures, so 1 picks the second.
    EXPECT_EQ(picked.UnicornMat->mainTexture(), picked.textures[1]);
    // The store is local to this test, and the global pointer must not outlive it.
    platform::Settings::setCurrent(nullptr);
}

}  // namespace
