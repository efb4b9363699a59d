/*
 * Tests the end-of-run panel and the best-score celebration that can come before its results. A
 * test puts the run's figures into the GameConstantValues statics, activates the panel and follows
 * it from the celebration or results, through the claim and its coin count-up, to the progress
 * bar. Balances are then compared in the store, which outlives an activation just as the statics
 * do. BestScoreTest builds on the same wired panel, because the celebration hands control back to
 * it.
 */
#include <algorithm>
#include "progression/game_over.h"

#include "platform/engine/animation/animator_controller.h"
#include "platform/engine/particles/particle_system.h"
#include "progression/best_score_management.h"
#include "progression_fixture.h"
#include "services/reward_video_ad_caller_zor.h"
#include "track/score_effect.h"
#include "track/simple_coins.h"

namespace {

class GameOverTest : public ProgressionTest {
protected:
    engine::GameObject* root = nullptr;
    GameOver* panel = nullptr;
    std::vector<std::pair<int, Achievment::AchievmentType>> reports;

    void SetUp() override {
        ProgressionTest::SetUp();
        // Stays inactive until run() has filled the statics, since the panel takes the run's
        // figures when it is activated.
        root = &object("GameOver", nullptr, false);
        panel = &root->addComponent<GameOver>();
        panel->TotalCarrots = label("Carrots", root);
        panel->TotalCoins = label("Coins", root);
        panel->CurrentCoins = label("RunCoins", root);
        panel->CurrentScore = label("RunScore", root);
        panel->DoubleCoins = label("DoubleCoins", root);
        panel->ClaimBTN = object("Claim", root);
        panel->MainGameBTNs = object("Navigation", root);
        auto idle = std::make_shared<engine::AnimatorController>("video");
        idle->addParameter("Idle", engine::AnimatorParameterType::Bool);
        idle->addState({.name = "Pulse"});
        engine::GameObject& doubleIt = object("DoubleIt", root);
        // The doubling test reads this button's interactable state, so it must sit on the same
        // object as the DoubleIt animator.
        doubleIt.addComponent<engine::Button>();
        panel->DoubleIt = doubleIt.addComponent<engine::Animator>();
        panel->DoubleIt->setController(idle);
        panel->VideoIcon = object("VideoIcon", &doubleIt).addComponent<engine::Animator>();
        panel->VideoIcon->setController(idle);
        panel->BestScorePanel = object("Best", root, false);
        panel->GameCompletePanel = object("Results", root, false);
        // Created before the bar and the two offers, which become its children.
        panel->ProgressPanel = object("Progress", root, false);
        panel->FillingBar = image("Bar", panel->ProgressPanel.get());
        panel->ClaimData = object("ClaimUnicorn", panel->ProgressPanel.get());
        button("ClaimVideo", panel->ClaimData.get());
        panel->UpgradeBarData = object("UpgradeBar", panel->ProgressPanel.get());
        button("UpgradeVideo", panel->UpgradeBarData.get());
        // The best score lives both in memory and in the store; starting both at 100 keeps a value
        // left by an earlier test from deciding which view opens.
        GameConstantValues::BestScore = 100;
        store.setInt("BestScore", 100);
    }

    // Carrots and apples are assigned even when left out, so a second run in the same test does
    // not inherit the first one's pickups.
    void run(int coins, float score, int carrots = 0, int apples = 0) {
        GameConstantValues::CurrentCoinsCount = coins;
        GameConstantValues::CurrentScore = score;
        GameConstantValues::TotalCarrots = carrots;
        GameConstantValues::AppleCount = apples;
        restart(*root);
    }
    bool shown(const engine::Ref<engine::GameObject>& o) const { return o->activeSelf(); }

    // Claims and steps until the count-up has finished; returns the frames it took.
    int claim() {
        panel->ClaimNow();
        int framesTaken = 0;
        // The claim button disappearing marks the end of the count-up. The frame limit keeps a
        // count that does not finish from hanging the test.
        while (shown(panel->ClaimBTN) && framesTaken < 10000) {
            frame();
            ++framesTaken;
        }
        return framesTaken;
    }
};

TEST_F(GameOverTest, BanksCarrotsAndApplesAtOnce) {
    store.setInt("TotalCarrots", 50);  // the in-memory balance is what counts
    store.setInt("TotalApples", 4);
    run(0, 10, 7, 3);
    // Carrots in memory are a running balance, so 7 replaces the stored 50. Apples in memory
    // belong to the run, so 3 is added to the stored 4.
    EXPECT_EQ(stored("TotalCarrots"), 7);
    EXPECT_EQ(stored("TotalApples"), 7);
    EXPECT_EQ(GameConstantValues::TotalCarrots, 0);
    EXPECT_EQ(GameConstantValues::AppleCount, 0);
    EXPECT_EQ(panel->TotalCarrots->text, "7");
}

TEST_F(GameOverTest, EqualScoreGoesStraightToTheResults) {
    // A score of 100 against a best of 100 is not a new best: the comparison is strict.
    run(5, 100);
    EXPECT_FALSE(shown(panel->BestScorePanel));
    EXPECT_TRUE(shown(panel->GameCompletePanel));
    EXPECT_EQ(stored("BestScore"), 100);
    EXPECT_TRUE(shown(panel->ClaimBTN));
    EXPECT_FALSE(shown(panel->MainGameBTNs));
    EXPECT_FALSE(shown(panel->ProgressPanel));
    EXPECT_EQ(panel->DoubleCoins->text, "10");
}

TEST_F(GameOverTest, AFractionAboveTheBestCelebratesAndKeepsTheWholePart) {
    // The comparison uses the fraction but storing drops it: 100.6 beats 100, yet 100 is what gets
    // saved. A repeat of the same score would therefore celebrate again.
    run(5, 100.6f);
    EXPECT_TRUE(shown(panel->BestScorePanel));
    EXPECT_FALSE(shown(panel->GameCompletePanel));
    EXPECT_EQ(stored("BestScore"), 100);
    EXPECT_EQ(GameConstantValues::BestScore, 100);

    run(5, 250.2f);
    EXPECT_EQ(stored("BestScore"), 250);
    panel->HideBestScorePanel();
    EXPECT_TRUE(shown(panel->GameCompletePanel));
    EXPECT_FALSE(shown(panel->BestScorePanel));
}

TEST_F(GameOverTest, CountUpStepRule) {
    // The cases fit one rule: above 200 the step is a hundredth of the amount, otherwise the
    // largest of 5, 4, 3, 2 and 1 that divides it. So 8 gives 4, 14 gives 2, the prime 199 gives
    // 1, and 0 gives 5.
    const std::pair<int, float> cases[] = {{0, 5},   {7, 1},   {8, 4},    {9, 3},      {14, 2},
                                           {200, 5}, {199, 1}, {201, 2.01f}, {1000, 10}, {12345, 123.45f}};
    for (auto [left, step] : cases) EXPECT_FLOAT_EQ(GameOver::CountUpStep(left), step) << left;
}

TEST_F(GameOverTest, ClaimAddsExactlyTheRunCoinsWhateverTheStep) {
    struct Case {
        int coins;
        // Lowest number of frames accepted. With a step fixed at the start, 7 / 1 and 200 / 5 make
        // 7 and 40 steps, listed here one lower, and 201 / 2.01 makes 100.
        int moves;
    };
    for (const Case c : {Case{0, 0}, Case{7, 6}, Case{200, 39}, Case{201, 100}}) {
        SCOPED_TRACE(c.coins);
        // Reset for each case, so the expected total depends on this run's coins alone.
        store.setInt("TotalCoins", 1000);
        run(c.coins, 10);
        const int framesTaken = claim();
        // The step of 2.01 for 201 coins does not add up in whole coins, so the stored total must
        // come out exact regardless of rounding along the way.
        EXPECT_EQ(stored("TotalCoins"), 1000 + c.coins);
        EXPECT_EQ(panel->TotalCoins->text, std::to_string(1000 + c.coins));
        EXPECT_EQ(panel->CurrentCoins->text, "0");
        EXPECT_GE(framesTaken, c.moves);
        EXPECT_LE(framesTaken, c.moves + 3);
        EXPECT_FALSE(shown(panel->GameCompletePanel));
        // The results are hidden first and the progress panel follows after a short delay.
        wait(0.25f);
        EXPECT_TRUE(shown(panel->ProgressPanel));
    }
    // No ad caller exists in this test, so the log line is the evidence that a claim asks for the
    // interstitial. The doubling test relies on its absence.
    EXPECT_TRUE(logs.contains("No ad caller for the game-end interstitial"));
}

TEST_F(GameOverTest, CoinStreamFliesDuringTheCountUp) {
    engine::GameObject& target = object("Counter");
    target.setTag("CoinTarget");
    target.transform().setPosition({1000, 0, 0});
    engine::GameObject& emitter = object("Emitter", root);
    engine::GameObject& coin = object("Coin", &emitter, false);
    coin.addComponent<SimpleCoins>();
    panel->coinsEmitter = emitter.addComponent<CoinsParticelEffect>();
    panel->coinsEmitter->coinImage = coin;
    // Counts active children only: the coin template and the coins that have landed stay under the
    // emitter but are inactive.
    const auto flying = [&] {
        return std::count_if(emitter.transform().children().begin(), emitter.transform().children().end(),
                             [](const engine::Transform* c) { return c->gameObject().activeSelf(); });
    };
    run(200, 10);
    panel->ClaimNow();
    wait(0.5f);
    EXPECT_GT(flying(), 1);
    wait(1);
    EXPECT_EQ(stored("TotalCoins"), 200);
    frame();
    EXPECT_EQ(flying(), 0);
    // The next claim sends the same coins again.
    const size_t made = emitter.transform().childCount();
    panel->coinsEmitter->StartEmeitting();
    wait(0.3f);
    EXPECT_GT(flying(), 0);
    // An unchanged child count means the second start reactivated finished coins instead of
    // creating new ones.
    EXPECT_EQ(emitter.transform().childCount(), made);
}

TEST_F(GameOverTest, RunLabelsCountUpWithTheirEffect) {
    panel->CurrentScore->gameObject().addComponent<ScoreEffect>();
    run(0, 80);
    // With the effect attached the label is blank at first and reaches the score within 0.3 s, so
    // its text cannot be read as the score straight after activation.
    EXPECT_EQ(panel->CurrentScore->text, "");
    wait(0.3f);
    EXPECT_EQ(panel->CurrentScore->text, "80");
}

TEST_F(GameOverTest, ASecondClaimIsIgnored) {
    store.setInt("TotalCoins", 10);
    run(50, 10);
    panel->ClaimNow();
    // Pressed once during the count-up and once more after it. The result must be 10 + 50 = 60,
    // not 110 or 160.
    panel->ClaimNow();
    wait(2);
    panel->ClaimNow();
    wait(2);
    EXPECT_EQ(stored("TotalCoins"), 60);
}

TEST_F(GameOverTest, LeavingDuringTheCountUpStillBanksTheCoins) {
    store.setInt("TotalCoins", 10);
    run(200, 10);
    panel->ClaimNow();
    // Five frames at a step of 5 cover a small part of the 200 coins, so the panel closes in the
    // middle of the count.
    engine::frames(runtime, 5);
    GameConstantValues::CurrentCoinsCount = 0;  // going home resets the run state first
    // Deactivation has to finish the banking from an amount the panel kept itself, as the static
    // is already 0: 10 + 200 = 210.
    root->setActive(false);
    EXPECT_EQ(stored("TotalCoins"), 210);
    restart(*root);
    // Reopening must not bank the interrupted claim a second time.
    EXPECT_EQ(stored("TotalCoins"), 210);
}

TEST_F(GameOverTest, DoublingBeforeTheClaimBanksTwiceAndSkipsTheInterstitial) {
    store.setString("Indexes", "0,1,2");
    engine::GameObject& achievements = object("Achievements", nullptr, false);
    auto& manager = achievements.addComponent<AchievementManager>();
    Achievment coins, doubleUp, score;
    // The type is left at its default, which is the one that advances with collected coins.
    coins.AchievmentID = 1;
    coins.AchievmentTarget = 1000;
    doubleUp.achievmentType = Achievment::AchievmentType::DoubleUp;
    doubleUp.AchievmentID = 2;
    score.achievmentType = Achievment::AchievmentType::Score;
    score.AchievmentID = 3;
    manager.allAchievments = {coins, doubleUp, score};
    // Activated after the list is filled, so the manager does not start up with an empty one.
    achievements.setActive(true);
    manager.LoadAchiement(0);
    manager.StartAchiement();

    store.setInt("TotalCoins", 0);
    run(30, 10);
    // Raising the event stands in for a finished reward video. It must come before the claim so
    // that the count-up starts from 60 instead of 30.
    RewardVideoAdCaller_ZOR::OnDoubleCoins.raise();
    EXPECT_TRUE(panel->RewardDoubled);
    EXPECT_EQ(GameConstantValues::CurrentCoinsCount, 60);
    EXPECT_EQ(panel->CurrentCoins->text, "60");
    EXPECT_EQ(store.getInt("Progress1"), 30);  // the doubled half counts as collected coins
    EXPECT_FALSE(panel->DoubleIt->gameObject().getComponent<engine::Button>()->interactable());
    EXPECT_TRUE(panel->DoubleIt->getBool("Idle"));
    EXPECT_TRUE(panel->VideoIcon->getBool("Idle"));
    // Cleared so that the check below covers this claim alone.
    logs.clear();
    claim();
    EXPECT_EQ(stored("TotalCoins"), 60);
    EXPECT_FALSE(logs.contains("game-end interstitial"));

    // Once doubled, no later claim of this app run asks for the interstitial either.
    run(5, 10);
    // The button is usable again on the next activation, while the effect of doubling on the
    // interstitial lasts.
    EXPECT_TRUE(panel->DoubleIt->gameObject().getComponent<engine::Button>()->interactable());
    claim();
    EXPECT_FALSE(logs.contains("game-end interstitial"));
}

TEST_F(GameOverTest, ScoreIsReportedToTheRunningAchievement) {
    store.setString("Indexes", "0,1,2");
    engine::GameObject& achievements = object("Achievements", nullptr, false);
    auto& manager = achievements.addComponent<AchievementManager>();
    Achievment score, a, b;
    score.achievmentType = Achievment::AchievmentType::Score;
    score.AchievmentID = 5;
    score.AchievmentTarget = 1000;
    a.AchievmentID = 6;
    b.AchievmentID = 7;
    manager.allAchievments = {score, a, b};
    achievements.setActive(true);
    manager.LoadAchiement(0);
    manager.StartAchiement();
    GameConstantValues::BestScore = 5000;  // reported from the results view
    run(0, 321.9f);
    // Progress is stored in whole points, so 321.9 is reported as 321.
    EXPECT_EQ(store.getInt("Progress5"), 321);
}

TEST_F(GameOverTest, TheFifthBarStepOffersTheUnicornAndStoresZero) {
    // Each claim adds a fifth. The fifth one shows a full bar but stores 0, which is why the sixth
    // starts over at 0.2.
    const float expected[] = {0.2f, 0.4f, 0.6f, 0.8f, 1.0f, 0.2f};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        run(0, 1);
        claim();
        wait(0.25f);
        EXPECT_NEAR(panel->FillingBar->fillAmount(), expected[i], 1e-5);
        const bool full = i == 4;
        EXPECT_EQ(shown(panel->ClaimData), full);
        EXPECT_EQ(shown(panel->UpgradeBarData), !full);
        EXPECT_NEAR(store.getFloat("Progress"), full ? 0 : expected[i], 1e-5);
    }
}

TEST_F(GameOverTest, BarVideoAddsAFifthAndGivingUpEmptiesTheBar) {
    store.setFloat("Progress", 0.4f);
    run(0, 1);
    RewardVideoAdCaller_ZOR::OnUpgrade20.raise();
    EXPECT_NEAR(store.getFloat("Progress"), 0.6f, 1e-5);
    panel->LoseIt();
    EXPECT_EQ(store.getFloat("Progress", -1), 0);
    root->setActive(false);
    // An inactive panel must no longer listen; if it did, the stored 0 would become 0.2.
    RewardVideoAdCaller_ZOR::OnUpgrade20.raise();
    EXPECT_EQ(store.getFloat("Progress", -1), 0);
}

// Adds the celebration view to the wired game-over panel, so that a tap can be followed into the
// real results view.
class BestScoreTest : public GameOverTest {
protected:
    engine::GameObject* view = nullptr;
    BestScoreManagement* best = nullptr;
    std::vector<engine::ParticleSystem*> fireworks;

    void SetUp() override {
        GameOverTest::SetUp();
        view = &object("Celebration", nullptr, false);
        best = &view->addComponent<BestScoreManagement>();
        best->BestScoreText = label("Best", view);
        best->tapToPlay = object("Tap", view, false);
        best->Particles = object("Fireworks", view);
        for (int i = 0; i < 4; ++i) {
            engine::GameObject& child = object("Firework" + std::to_string(i), best->Particles.get());
            auto& system = object("Emitter", &child).addComponent<engine::ParticleSystem>();
            // With automatic play and looping off and a very short duration, a playing system
            // shows that the view has just started it.
            system.playOnAwake = false;
            system.loop = false;
            system.duration = 0.01f;
            fireworks.push_back(&system);
        }
        best->gameComplete = panel;
        auto clip = std::make_shared<engine::AnimationClip>("run", 1.f);
        best->anim = object("Unicorn", view).addComponent<engine::Animation>();
        best->anim->addClip(clip);
    }
};

TEST_F(BestScoreTest, FireworksCycleThroughAllButTheLastChild) {
    store.setInt("BestScore", 321);
    view->setActive(true);
    // The text comes from the stored 321, not from the 100 held in memory.
    EXPECT_EQ(best->BestScoreText->text, "321");
    EXPECT_FLOAT_EQ(best->anim->state("run")->speed, 0.4f);
    std::vector<int> order;
    for (int f = 0; f < 200; ++f) {
        frame();
        // Records a system when it differs from the last one noted, so a firework playing for
        // several frames counts once.
        for (int i = 0; i < 4; ++i)
            if (fireworks[size_t(i)]->isPlaying() && (order.empty() || order.back() != i)) order.push_back(i);
    }
    // Stops the test here if too few were seen, since the loop below reads six entries.
    ASSERT_GE(order.size(), 6u);
    // Four children give the order 0, 1, 2, 0, 1, 2; the child at index 3 is skipped.
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(order[i], int(i % 3));
}

TEST_F(BestScoreTest, TapIsTakenAndMovesOnToTheResults) {
    // 500 beats the best of 100, so the panel is waiting on its celebration when the tap arrives.
    run(5, 500);
    view->setActive(true);
    wait(1.1f);
    EXPECT_TRUE(best->tapToPlay->activeSelf());
    best->TapHere();
    EXPECT_FALSE(best->Particles->activeSelf());
    EXPECT_TRUE(shown(panel->GameCompletePanel));
    EXPECT_FALSE(shown(panel->BestScorePanel));
}

}  // namespace
