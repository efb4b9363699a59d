/*
 * Runs the main menu: switching between its panels, starting a run, crediting achievement rewards
 * and offering the rating panel. The open methods share one path, in which PlayCloseAnimation
 * closes what is shown and OpenSoon shows the new panel after a short wait. TabToPlay plays the
 * start animations, and LoadMainCharacter then swaps the menu unicorn for the runner and calls
 * StartGame. Labels come from the saved balances, which UpdateUI reads again. NoPopup holds back
 * the rating panel until ShowRendomPopUps clears it.
 */
#include "progression/menu_operaions.h"

#include "platform/engine/animation/animator.h"
#include "platform/engine/audio/audio_listener.h"
#include "platform/engine/log.h"
#include "platform/engine/runtime.h"
#include "platform/engine/transform.h"
#include "progression/achievement_manager.h"
#include "progression/panel_tools.h"
#include "progression/stored_keys.h"
#include "run/game_constant_values.h"
#include "run/sound_manager.h"
#include "run/unicorn_camera_controller.h"
#include "services/assign_ad_ids_zor.h"
#include "services/privacy_consent.h"

namespace {

using Sound = SoundTypeClass::SoundType;

// Leaves the closing panel a moment before the next one appears.
constexpr float kOpenDelay = 0.2f;
// How long the unicorn and camera animators run between the tap and the start of the run.
constexpr float kStartRunDelay = 0.55f;
constexpr float kPopUpDelay = 2;

void Banner(bool shown) {
    if (!AssignAdIds_ZOR::instance) {
        engine::log("No ad settings holder: banner left as it is");
        return;
    }
    if (shown)
        AssignAdIds_ZOR::instance->ShowBanner();
    else
        AssignAdIds_ZOR::instance->HideBanner();
}

// Accepts a null object, so the result of a failed tag lookup can be passed straight in.
void EnableAnimator(engine::GameObject* object, bool enabled, std::string_view what) {
    auto* animator = object ? object->getComponent<engine::Animator>() : nullptr;
    if (!animator) {
        engine::log("No animator on ", what);
        return;
    }
    animator->setEnabled(enabled);
}

}  // namespace

MenuOperaions::MenuOperaions() {
    method<&MenuOperaions::TabToPlay>("TabToPlay");
    method<&MenuOperaions::OpenShop>("OpenShop");
    method<&MenuOperaions::OpenReward>("OpenReward");
    method<&MenuOperaions::OpenMenu>("OpenMenu");
    method<&MenuOperaions::OpenHero>("OpenHero");
    method<&MenuOperaions::SetNoPopUp>("SetNoPopUp");
    method<&MenuOperaions::AcceptPolicy>("AcceptPolicy");
    method<&MenuOperaions::RatePanel>("RatePanel");
}

void MenuOperaions::Start() { PoseForMenu(); }

void MenuOperaions::OnEnable() {
    // The handler captures this and must be removed in OnDisable; until then achievement rewards
    // go through AddReward.
    rewardToken_ = AchievementManager::OnAddReward.add(
        this, [this](int coins, int carrots, int apples) { AddReward(coins, carrots, apples); });
    Banner(false);
    // A consent left unanswered on the loading screen is asked here, in the same words.
    if (!PrivacyConsent::Given()) ShowObject(Privacy, true, "privacy panel");
    PapulateData();
}

void MenuOperaions::OnDisable() { AchievementManager::OnAddReward.remove(rewardToken_); }

// Loads the counters a run starts from. GameOver::OnEnable writes TotalCarrots back as the whole
// balance and then sets it to 0, so without this load the next game over would overwrite the saved
// carrots. BestScore is what it compares the run's score with.
void MenuOperaions::PapulateData() {
    GameConstantValues::BestScore = StoredInt(StoredKeys::BestScore);
    GameConstantValues::TotalCarrots = StoredInt(StoredKeys::TotalCarrots);
    UpdateUI();
    ShowObject(RealUnicorn, false, "runner");
    ShowObject(MenuUnicorn, true, "menu unicorn");
    // A stored 1 means muted.
    engine::AudioListener::setVolume(StoredInt(StoredKeys::Audio) == 1 ? 0.f : 1.f);
}

void MenuOperaions::UpdateUI() {
    SetLabel(CoinsText, StoredInt(StoredKeys::TotalCoins));
    SetLabel(CarrotsText, StoredInt(StoredKeys::TotalCarrots));
    SetLabel(ApplesText, StoredInt(StoredKeys::TotalApples));
    SetLabel(ScoreText, StoredInt(StoredKeys::BestScore));
}

// Closes at most one panel, the first found shown. The front page is switched off directly; the
// others get a close trigger and are not deactivated here.
void MenuOperaions::PlayCloseAnimation() {
    if (IsShown(Menu)) {
        Menu->setActive(false);
        return;
    }
    for (const auto* panel : {&HeroSelection, &Shop, &DailyReward}) {
        if (!IsShown(*panel)) continue;
        if (auto* animator = (*panel)->getComponent<engine::Animator>())
            animator->setTrigger("TriClose");
        else
            engine::log("Panel ", (*panel)->name(), " has no animator to close it");
        return;
    }
}

void MenuOperaions::OpenShop() {
    PlayMenuSound(Sound::Click);
    Banner(false);
    // Keeps a pop-up check that is already waiting from acting once the shop is on its way.
    NoPopup = true;
    PlayCloseAnimation();
    if (AssignAdIds_ZOR::instance) AssignAdIds_ZOR::instance->CallInterstitialAd(Adspref::JustStatic, false);
    OpenSoon(Shop);
}

void MenuOperaions::OpenReward() {
    PlayMenuSound(Sound::Click);
    Banner(true);
    NoPopup = true;
    PlayCloseAnimation();
    OpenSoon(DailyReward);
}

void MenuOperaions::OpenMenu() {
    PlayMenuSound(Sound::Click);
    Banner(false);
    // Balances may have changed in the panel being left, so the labels are refreshed before the
    // front page returns.
    UpdateUI();
    PlayCloseAnimation();
    OpenSoon(Menu);
}

void MenuOperaions::OpenHero() {
    PlayMenuSound(Sound::Click);
    Banner(true);
    PlayCloseAnimation();
    OpenSoon(HeroSelection);
}

// The coroutine runs on this component's object, so an inactive menu is switched on first.
void MenuOperaions::OpenSoon(engine::Ref<engine::GameObject>& panel) {
    if (!gameObject().activeSelf()) {
        engine::log("Menu switched on to open ", panel ? panel->name() : std::string("a missing panel"));
        gameObject().setActive(true);
    }
    startCoroutine(OpenObject(panel));
}

// Takes the reference by value: the coroutine keeps its own copy across the wait instead of
// relying on the caller's.
engine::Routine<> MenuOperaions::OpenObject(engine::Ref<engine::GameObject> obj) {
    co_await engine::WaitForSecondsRealtime(kOpenDelay);
    ShowObject(obj, true, "menu panel");
}

// Only prepares the start. The animators enabled here are switched off again in LoadMainCharacter.
void MenuOperaions::TabToPlay() {
    EnableAnimator(MenuUnicorn.get(), true, "the menu unicorn");
    EnableAnimator(runtime().findWithTag("MainCamera"), true, "the main camera");
    PlayMenuSound(Sound::TapToPlay);
    NoPopup = true;
    // The run is on its way: the front page answers no further tap.
    SetInteractable(Menu.get(), false, "menu front page");
    startCoroutine(LoadMainCharacter());
}

engine::Routine<> MenuOperaions::LoadMainCharacter() {
    co_await engine::WaitForSecondsRealtime(kStartRunDelay);
    EnableAnimator(MenuUnicorn.get(), false, "the menu unicorn");
    ShowObject(RealUnicorn, true, "runner");
    ShowObject(MenuUnicorn, false, "menu unicorn");
    engine::log("Start Game Here");
    ShowObject(Menu, false, "menu panel");
    // Hidden now: it answers again when it is next shown.
    SetInteractable(Menu.get(), true, "menu front page");
    // The camera's animator must let go before the run begins, or it would keep driving the
    // camera.
    EnableAnimator(runtime().findWithTag("MainCamera"), false, "the main camera");
    if (gameManager)
        gameManager->StartGame();
    else
        engine::log("Menu has no run manager: the run cannot start");
    if (SoundManager::soundManager) {
        // The music playing so far is stopped before the gameplay track starts.
        SoundManager::soundManager->StopBGGamePlay();
        SoundManager::soundManager->PlayBGGamePlay(Sound::GamePlay);
    }
    Banner(true);
}

void MenuOperaions::ResetMainMenu() {
    PoseForMenu();
    PapulateData();
}

// Used at the first start and on every return through ResetMainMenu, so it sets each position,
// angle and scale outright instead of relying on what a run left behind.
void MenuOperaions::PoseForMenu() {
    engine::GameObject* camera = runtime().findWithTag("MainCamera");
    // The follow controller goes off first, since it could otherwise move the camera out of the
    // pose set below.
    if (auto* follow = camera ? camera->getComponent<UnicornCameraController>() : nullptr) follow->setEnabled(false);
    ShowObject(RealUnicorn, false, "runner");
    // Seen from behind, between the side buttons, over "Tap to play" and under the title.
    if (ShowObject(MenuUnicorn, true, "menu unicorn")) {
        engine::Transform& t = MenuUnicorn->transform();
        t.setPosition({0, 0, 0});
        t.setEulerAngles({0, 0, 0});
        t.setLocalScale({1, 1, 1});
    }
    if (camera) {
        camera->transform().setPosition({0, 2.6f, -4.2f});
        camera->transform().setEulerAngles({28, 0, 0});
    } else {
        engine::log("No main camera to put in its menu pose");
    }
}

// Restores the menu scene and its counters first, then opens the shop by the normal path, which
// closes the panel still shown.
void MenuOperaions::ResetShop() {
    ResetMainMenu();
    OpenShop();
}

void MenuOperaions::ResetHero() {
    ResetMainMenu();
    OpenHero();
}

// Each amount is added to the saved balance, and the label shows the total that comes back.
void MenuOperaions::AddReward(int coins, int Carrots, int Apples) {
    SetLabel(CoinsText, AddToStoredInt(StoredKeys::TotalCoins, coins));
    SetLabel(CarrotsText, AddToStoredInt(StoredKeys::TotalCarrots, Carrots));
    SetLabel(ApplesText, AddToStoredInt(StoredKeys::TotalApples, Apples));
}

void MenuOperaions::AcceptPolicy() {
    ShowObject(Privacy, false, "privacy panel");
    PrivacyConsent::Accept();
    PlayMenuSound(Sound::Click);
}

void MenuOperaions::RatePanel() {
    ShowObject(RateUs, false, "rate panel");
    // Any press that lands here stores the 1 that stops ShowRendom from offering the panel again.
    StoreInt(StoredKeys::RateUs, 1);
    PlayMenuSound(Sound::Click);
}

void MenuOperaions::SetNoPopUp() { NoPopup = true; }

// Clears NoPopup now but checks it after kPopUpDelay, so opening the shop or the daily reward, or
// starting a run, within those two seconds still cancels the pop-up.
void MenuOperaions::ShowRendomPopUps() {
    NoPopup = false;
    // A sub-panel closing along with the whole menu view has no menu to pop anything up on.
    if (gameObject().activeInHierarchy()) startCoroutine(ShowNow());
}

engine::Routine<> MenuOperaions::ShowNow() {
    co_await engine::WaitForSecondsRealtime(kPopUpDelay);
    ShowRendom();
}

void MenuOperaions::ShowRendom() {
    // A check that is held back is not counted.
    if (!IsShown(Menu) || NoPopup) return;
    const int checks = StoredInt(StoredKeys::RendomPopUp);
    // Counts 1, 4, 7 and so on offer the panel: from a saved 0, the first check shows nothing, the
    // second offers it and the next offer is the fifth.
    if (checks % 3 == 1 && StoredInt(StoredKeys::RateUs) == 0) ShowObject(RateUs, true, "rate panel");
    StoreInt(StoredKeys::RendomPopUp, checks + 1);
}
