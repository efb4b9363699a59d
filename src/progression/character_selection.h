#pragma once
// The unicorn carousel: browse one unicorn at a time, buy a locked one with coins or apples, and
// choose which owned one to ride. A balance too low for a price opens a not-enough panel.

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/text.h"

class CharacterSelection : public engine::Cloneable<CharacterSelection> {
public:
    enum class PurchaseType { Coins = 0, Apple = 1 };

    // Distance between two unicorn displays on the strip, where the screen is wide enough.
    static constexpr float kSlotWidth = 570;

    CharacterSelection();

    engine::Ref<engine::Text> ScoreText;
    engine::Ref<engine::Text> ApplesText;
    engine::Ref<engine::Text> CarrotsText;
    engine::Ref<engine::Text> CoinsText;
    engine::Ref<engine::Text> PurchaseWithCoins;
    engine::Ref<engine::Text> PurchaseWithApple;
    engine::Ref<engine::Transform> ParentObject;
    engine::Ref<engine::GameObject> SelectionPanel;
    engine::Ref<engine::GameObject> DontHaveCoin;
    engine::Ref<engine::GameObject> DontHaveApple;
    float MoveByValue = -570;
    float speedMove = 0.1f;
    std::vector<int> Price;
    std::vector<PurchaseType> purchaseTypes;
    int CurrentUnicornIndex = 0;
    engine::Ref<engine::GameObject> Selected;
    engine::Ref<engine::GameObject> Unlocked;
    engine::Ref<engine::GameObject> CoinsPurchase;
    engine::Ref<engine::GameObject> ApplePurchase;
    engine::Ref<engine::Button> left;
    engine::Ref<engine::Button> right;
    engine::vec3 newPos{0};
    bool CanAdjust = false;
    // The distance between two cards now (the carousel's layout narrows it on a narrow screen).
    float SlotWidth = kSlotWidth;

    void OnEnable() override;
    void FixedUpdate() override;

    // Panel controls.
    void Left();
    void Right();
    void Buy();
    void SelectUnicorn();
    void HideDontHave();
    void AddApple();
    void AddCoins();
    void Dummy();

    void PapulateData();
    void UpdateUI();
    void ManageButton(bool flag);
    void SetButtons();
    void CheckLockStatus();
    void HideBuySystem();
    void ShowGetApple();
    void ShowGetCoins();
    // Spaces the cards (the strip's children) `width` apart, keeping the one shown in view.
    void SetSlotWidth(float width);

private:
    void Browse(int step);
    bool IsOwned(int index) const;
    int PriceAt(int index) const;
    PurchaseType CurrencyAt(int index) const;
};
