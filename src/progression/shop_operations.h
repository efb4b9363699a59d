#pragma once
// The upgrade shop: longer magnet and score-booster durations for coins, 2 s per upgrade from 10
// up to 26 s, each upgrade of a power-up costing twice the one before.

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"

class ShopOperations : public engine::Cloneable<ShopOperations> {
public:
    static constexpr float kMagnetBasePrice = 250;
    static constexpr float kScoreBasePrice = 150;
    static constexpr float kUpgradeStep = 2;
    static constexpr float kBaseDuration = 10;

    engine::Ref<engine::Text> MagnetText;
    engine::Ref<engine::Text> ScoreText;
    engine::Ref<engine::Text> CoinsText;
    engine::Ref<engine::Text> CarrotsText;
    // What each upgrade does and how far it has come ("Magnet · 14 s · level 2 of 8").
    engine::Ref<engine::Text> MagnetDetails;
    engine::Ref<engine::Text> ScoreDetails;
    engine::Ref<engine::Image> Magnet;
    engine::Ref<engine::Image> Score;
    engine::Ref<engine::Button> MagnetBTN;
    engine::Ref<engine::Button> ScoreBTN;
    engine::Ref<engine::GameObject> DontHaveCoins;
    engine::Ref<engine::GameObject> Shop;

    void OnEnable() override;

    // Shop controls.
    void UpgradeMegnet();
    void UpgradeScore();
    void CloseDonthaveCoins();

    void UpdateUI();
    void SetPrice();
    float GetMagnetPrice() const;
    float GetScorePrice() const;
    void CheckButtons();

private:
    struct Upgrade;
    void Buy(const Upgrade& upgrade);
    void ShowFills();
    static void Describe(const engine::Ref<engine::Text>& label, std::string_view name, float duration, float maximum);
};
