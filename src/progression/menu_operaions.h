#pragma once
// The main menu between runs: balances and best score, switching between the menu and its three
// sub-panels with a short close/open animation, tap to play, the menu pose after a run, crediting
// achievement rewards, the privacy notice and the occasional rate panel.

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"
#include "platform/engine/ui/text.h"
#include "run/game_manger.h"

class MenuOperaions : public engine::Cloneable<MenuOperaions> {
public:
    MenuOperaions();

    engine::Ref<engine::GameObject> Shop;
    engine::Ref<engine::GameObject> Menu;
    engine::Ref<engine::GameObject> DailyReward;
    engine::Ref<engine::GameObject> HeroSelection;
    engine::Ref<engine::GameObject> RealUnicorn;
    engine::Ref<engine::GameObject> MenuUnicorn;
    engine::Ref<engine::GameObject> Privacy;
    engine::Ref<engine::GameObject> RateUs;
    engine::Ref<engine::Text> ScoreText;
    engine::Ref<engine::Text> ApplesText;
    engine::Ref<engine::Text> CarrotsText;
    engine::Ref<engine::Text> CoinsText;
    engine::Ref<GameManger> gameManager;
    bool NoPopup = false;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    // Menu controls.
    void TabToPlay();
    void OpenShop();
    void OpenReward();
    void OpenMenu();
    void OpenHero();
    void SetNoPopUp();
    void AcceptPolicy();
    void RatePanel();

    // Called by the run manager and the pop-up helper.
    void ResetMainMenu();
    void ResetShop();
    void ResetHero();
    void ShowRendomPopUps();
    // The camera held still behind the menu's unicorn, which stands where nothing of the menu
    // covers it; the run's camera takes over from this pose as a run starts.
    void PoseForMenu();
    void UpdateUI();
    void AddReward(int coins, int Carrots, int Apples);

    // Timed routines.
    engine::Routine<> OpenObject(engine::Ref<engine::GameObject> obj);
    engine::Routine<> LoadMainCharacter();
    engine::Routine<> ShowNow();

private:
    void PapulateData();
    void PlayCloseAnimation();
    // Starts OpenObject on a live menu: a panel opened while the menu is switched off (from the
    // game over) switches the menu on first.
    void OpenSoon(engine::Ref<engine::GameObject>& panel);
    void ShowRendom();

    uint64_t rewardToken_ = 0;
};
