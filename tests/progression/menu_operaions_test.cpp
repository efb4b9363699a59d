/*
 * Tests the main menu: the state it restores when activated, its delayed pop-up check, moving
 * between sub-panels and the hand-over to a run. Each test wires or seeds what it needs, activates
 * the menu with open(), then calls a button method or raises an event and lets simulated time
 * pass, because many results arrive after a delay. Store keys carry choices and balances across
 * activations, while NoPopup and the Menu object's active state decide whether a pending check
 * still counts. Two small delay-driven panels are covered at the end.
 */
#include "progression/menu_operaions.h"

#include "platform/engine/animation/animator.h"
#include "platform/engine/animation/animator_controller.h"
#include "platform/engine/audio/audio_listener.h"
#include "progression/manage_pop_ups.h"
#include "progression/object_after_delay.h"
#include "progression/running_panel.h"
#include "progression_fixture.h"

namespace {

class MenuTest : public ProgressionTest {
protected:
    engine::GameObject* root = nullptr;
    MenuOperaions* menu = nullptr;
    // Shared by the sub-panels and the splash objects; SetUp must assign it before panel() is
    // first called.
    engine::AnimatorControllerHandle panelController;

    void SetUp() override {
        ProgressionTest::SetUp();
        auto controller = std::make_shared<engine::AnimatorController>("panel");
        controller->addParameter("TriOpen", engine::AnimatorParameterType::Trigger);
        controller->addParameter("TriClose", engine::AnimatorParameterType::Trigger);
        controller->addState({.name = "Open"});
        controller->addState({.name = "Closing"});
        // Neither transition names a source state. A test recognises which trigger was fired by
        // the state the animator ends up in.
        controller->addTransition({.from = "", .to = "Closing", .conditions = {{"TriClose"}}});
        controller->addTransition({.from = "", .to = "Open", .conditions = {{"TriOpen"}}});
        panelController = controller;

        root = &object("MainMenu", nullptr, false);
        menu = &root->addComponent<MenuOperaions>();
        menu->Menu = object("Menu", root);
        menu->Shop = panel("Shop");
        menu->DailyReward = panel("DailyReward");
        menu->HeroSelection = panel("HeroSelection");
        // The runner starts active and the menu unicorn inactive, the reverse of the menu pose, so
        // the first test proves that activation swaps them. Both stand outside root and do not
        // follow its active state.
        menu->RealUnicorn = object("Runner", nullptr);
        menu->MenuUnicorn = object("MenuUnicorn", nullptr, false);
        menu->Privacy = object("Privacy", root, false);
        menu->RateUs = object("RateUs", root, false);
        menu->ScoreText = label("Score", root);
        menu->ApplesText = label("Apples", root);
        menu->CarrotsText = label("Carrots", root);
        menu->CoinsText = label("Coins", root);
    }

    engine::Ref<engine::GameObject> panel(std::string name) {
        engine::GameObject& o = object(std::move(name), root, false);
        o.addComponent<engine::Animator>().setController(panelController);
        return o;
    }
    bool closing(const engine::Ref<engine::GameObject>& p) const {
        return p->getComponent<engine::Animator>()->isInState("Closing");
    }
    void open() { restart(*root); }
    // One pop-up check, as a closing sub-panel asks for it.
    void popUpCheck() {
        menu->ShowRendomPopUps();
        // The check is still pending after one second and done by 2.05 s, so a shorter wait would
        // read the counter too early.
        wait(2.05f);
    }
};

TEST_F(MenuTest, FreshStoreShowsZeroBalancesAndTheMenuPose) {
    open();
    EXPECT_EQ(menu->CoinsText->text, "0");
    EXPECT_EQ(menu->CarrotsText->text, "0");
    EXPECT_EQ(menu->ApplesText->text, "0");
    EXPECT_EQ(menu->ScoreText->text, "0");
    EXPECT_EQ(GameConstantValues::BestScore, 0);
    EXPECT_FALSE(menu->RealUnicorn->activeSelf());
    EXPECT_TRUE(menu->MenuUnicorn->activeSelf());
}

TEST_F(MenuTest, PrivacyPanelShowsOnEveryActivationUntilAccepted) {
    for (int i = 0; i < 2; ++i) {
        open();
        EXPECT_TRUE(menu->Privacy->activeSelf());
        // Hidden by hand without accepting, so the next activation has to show it again.
        menu->Privacy->setActive(false);
    }
    open();
    menu->AcceptPolicy();
    EXPECT_FALSE(menu->Privacy->activeSelf());
    EXPECT_EQ(stored("Policy"), 1);
    open();
    EXPECT_FALSE(menu->Privacy->activeSelf());
}

TEST_F(MenuTest, RatePanelOnTheSecondFifthAndEighthCheck) {
    // With the policy accepted, the privacy panel stays out of the way.
    store.setInt("Policy", 1);
    open();
    std::vector<int> shownOn;
    for (int check = 1; check <= 9; ++check) {
        popUpCheck();
        if (menu->RateUs->activeSelf()) shownOn.push_back(check);
        // Hidden again so that a panel left over from one check is not counted for the next.
        menu->RateUs->setActive(false);
        EXPECT_EQ(stored("RendomPopUp"), check);
    }
    // The panel appears when the counter reaches 2, 5 and 8, that is, when it leaves a remainder
    // of 2 on division by 3.
    EXPECT_EQ(shownOn, (std::vector<int>{2, 5, 8}));

    menu->RatePanel();
    EXPECT_EQ(stored("RateUs"), 1);
    // Puts the counter where the next check would show the panel. The stored RateUs flag
    // suppresses it, but the counter still moves on to 2.
    store.setInt("RendomPopUp", 1);
    popUpCheck();
    EXPECT_FALSE(menu->RateUs->activeSelf());
    EXPECT_EQ(stored("RendomPopUp"), 2);
}

TEST_F(MenuTest, ACheckEndingAfterLeavingTheMenuDoesNothing) {
    // The next check would be the second and would show the panel, so its absence is due to
    // leaving the menu.
    store.setInt("RendomPopUp", 1);
    open();
    menu->ShowRendomPopUps();
    wait(1);
    // The conditions are looked at when the delay ends, not when the check is requested. Leaving
    // halfway therefore cancels both the panel and the counting.
    menu->Menu->setActive(false);
    wait(1.5f);
    EXPECT_FALSE(menu->RateUs->activeSelf());
    EXPECT_EQ(stored("RendomPopUp"), 1);

    // Heading somewhere else disarms the check too.
    menu->Menu->setActive(true);
    menu->ShowRendomPopUps();
    menu->SetNoPopUp();
    wait(2.5f);
    EXPECT_EQ(stored("RendomPopUp"), 1);
}

TEST_F(MenuTest, ClosingSubPanelAsksForAPopUpCheck) {
    store.setInt("RendomPopUp", 1);
    open();
    menu->Shop->addComponent<ManagePopUps>().menuManager = menu;
    menu->Shop->setActive(true);
    // Set beforehand to show that closing the sub-panel clears it; otherwise the check it asks for
    // would be disarmed from the start.
    menu->NoPopup = true;
    menu->Shop->setActive(false);
    EXPECT_FALSE(menu->NoPopup);
    wait(2.05f);
    EXPECT_TRUE(menu->RateUs->activeSelf());
}

TEST_F(MenuTest, CloseAnimationPlaysOnlyOnTheFirstActiveSubPanel) {
    open();
    // A visible menu would simply be hidden and no close animation would be played, so it is
    // switched off first.
    menu->Menu->setActive(false);
    menu->Shop->setActive(true);
    menu->DailyReward->setActive(true);
    menu->OpenHero();
    frame();
    EXPECT_TRUE(closing(menu->Shop));
    // The search stops at the first active sub-panel, so the daily reward gets no close trigger
    // although it is active too.
    EXPECT_FALSE(closing(menu->DailyReward));
    // The target opens after a short delay, which leaves time for the closing animation.
    EXPECT_FALSE(menu->HeroSelection->activeSelf());
    wait(0.25f);
    EXPECT_TRUE(menu->HeroSelection->activeSelf());

    // With the menu itself showing, it is simply hidden.
    menu->Menu->setActive(true);
    menu->OpenReward();
    EXPECT_FALSE(menu->Menu->activeSelf());
    // Going to a sub-panel disarms any pending pop-up check.
    EXPECT_TRUE(menu->NoPopup);
    wait(0.25f);
    EXPECT_TRUE(menu->DailyReward->activeSelf());
}

TEST_F(MenuTest, MutedAudioSilencesTheListenerOnEveryActivation) {
    // A stored 1 means muted and 0 means audible.
    store.setInt("Audio", 1);
    for (int i = 0; i < 2; ++i) {
        // Turned up again each time, so a volume of 0 can only come from the new activation.
        engine::AudioListener::setVolume(1);
        open();
        EXPECT_EQ(engine::AudioListener::volume(), 0);
    }
    store.setInt("Audio", 0);
    open();
    EXPECT_EQ(engine::AudioListener::volume(), 1);
}

TEST_F(MenuTest, AchievementRewardsAreCreditedWhileTheMenuIsActive) {
    store.setInt("TotalCoins", 10);
    open();
    // The arguments are coins, carrots and apples, in that order; 10 + 100 gives the 110 expected
    // below.
    AchievementManager::OnAddReward.raise(100, 2, 3);
    EXPECT_EQ(stored("TotalCoins"), 110);
    EXPECT_EQ(stored("TotalCarrots"), 2);
    EXPECT_EQ(stored("TotalApples"), 3);
    EXPECT_EQ(menu->CoinsText->text, "110");
    EXPECT_EQ(menu->ApplesText->text, "3");
    root->setActive(false);
    // Raised while the menu is inactive: the balance must stay at 110, so the menu has to stop
    // listening when it is deactivated.
    AchievementManager::OnAddReward.raise(100, 2, 3);
    EXPECT_EQ(stored("TotalCoins"), 110);
}

TEST_F(MenuTest, PopulatingCopiesTheStoredBestAndCarrots) {
    store.setInt("BestScore", 77);
    store.setInt("TotalCarrots", 9);
    open();
    EXPECT_EQ(GameConstantValues::BestScore, 77);
    // GameOver stores the in-memory carrots as the new total instead of adding them, so without
    // this copy the next run would overwrite the nine saved carrots.
    EXPECT_EQ(GameConstantValues::TotalCarrots, 9);
}

TEST_F(MenuTest, TapToPlaySwapsTheUnicornsAfterTheStartAnimation) {
    open();
    auto& unicornAnimator = menu->MenuUnicorn->addComponent<engine::Animator>();
    // Disabled first, so that finding it enabled below proves TabToPlay started it.
    unicornAnimator.setEnabled(false);
    menu->TabToPlay();
    EXPECT_TRUE(unicornAnimator.enabled());
    EXPECT_TRUE(menu->NoPopup);
    // The swap falls between 0.5 and 0.6 s; until then the menu stays visible under the start
    // animation.
    wait(0.5f);
    EXPECT_TRUE(menu->Menu->activeSelf());
    wait(0.1f);
    EXPECT_FALSE(menu->Menu->activeSelf());
    EXPECT_TRUE(menu->RealUnicorn->activeSelf());
    EXPECT_FALSE(menu->MenuUnicorn->activeSelf());
    EXPECT_FALSE(unicornAnimator.enabled());
    EXPECT_TRUE(logs.contains("Start Game Here"));
    // No run manager is assigned in this fixture, so starting a run ends in a log message here.
    EXPECT_TRUE(logs.contains("Menu has no run manager"));
}

TEST_F(MenuTest, ResetMainMenuPutsTheSceneBackInItsMenuPose) {
    engine::GameObject& camera = object("Camera");
    // The menu is not given a reference to this camera, so the tag is the link by which it is
    // found.
    camera.setTag("MainCamera");
    open();
    // Puts the unicorns in their running arrangement first, so the checks below show that the
    // reset reversed it.
    menu->MenuUnicorn->setActive(false);
    menu->RealUnicorn->setActive(true);
    menu->ResetMainMenu();
    EXPECT_TRUE(menu->MenuUnicorn->activeSelf());
    EXPECT_FALSE(menu->RealUnicorn->activeSelf());
    const engine::vec3 p = menu->MenuUnicorn->transform().position();
    EXPECT_NEAR(glm::length(p), 0, 1e-5);
    EXPECT_NEAR(menu->MenuUnicorn->transform().eulerAngles().y, 0, 1e-3);
    EXPECT_NEAR(menu->MenuUnicorn->transform().localScale().x, 1, 1e-6);
    EXPECT_NEAR(camera.transform().position().y, 2.6f, 1e-5);
    EXPECT_NEAR(camera.transform().position().z, -4.2f, 1e-5);
    EXPECT_NEAR(camera.transform().eulerAngles().x, 28, 1e-3);
    EXPECT_NEAR(camera.transform().eulerAngles().y, 0, 1e-3);
}

TEST_F(MenuTest, ObjectAfterDelayRevealsItsObjectEachTime) {
    engine::GameObject& popup = object("Popup", nullptr, false);
    auto& delayed = popup.addComponent<ObjectAfterDelay>();
    delayed.ObjectToShow = object("Close", &popup);
    for (int i = 0; i < 2; ++i) {
        restart(popup);
        // The object was created active, so activation itself must hide it. The reveal then falls
        // between 1.9 and 2.1 s.
        EXPECT_FALSE(delayed.ObjectToShow->activeSelf());
        wait(1.9f);
        EXPECT_FALSE(delayed.ObjectToShow->activeSelf());
        wait(0.2f);
        EXPECT_TRUE(delayed.ObjectToShow->activeSelf());
    }
}

TEST_F(MenuTest, RunningPanelOpensAndRemovesItselfWhenStartingOpen) {
    engine::GameObject& splash = object("Splash", nullptr, false);
    splash.addComponent<engine::Animator>().setController(panelController);
    splash.addComponent<RunningPanel>();
    splash.setActive(true);
    frame();
    EXPECT_TRUE(splash.getComponent<engine::Animator>()->isInState("Open"));
    wait(0.45f);
    // Looked up by name because the object has been removed; the splash reference must not be used
    // from here on.
    EXPECT_FALSE(runtime.find("Splash"));

    engine::GameObject& kept = object("Kept", nullptr, false);
    kept.addComponent<engine::Animator>().setController(panelController);
    // Must be set before activation, since that is when the panel decides whether to open and
    // remove itself.
    kept.addComponent<RunningPanel>().startOpen = false;
    kept.setActive(true);
    kept.getComponent<RunningPanel>()->CallClose();
    wait(1);
    // CallClose plays the closing animation but leaves the object in place.
    EXPECT_TRUE(runtime.find("Kept"));
    EXPECT_TRUE(kept.getComponent<engine::Animator>()->isInState("Closing"));
}

}  // namespace
