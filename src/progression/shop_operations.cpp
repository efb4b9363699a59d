/*
 * Sells magnet and score-booster time for coins and keeps the shop screen in step with the sale.
 * Opening the shop draws balances, bars and prices; each upgrade control packs its power-up into
 * an Upgrade and hands it to Buy, the one place that charges. Progress lives twice, as a running
 * duration in GameConstantValues and as stored settings, and Buy moves both. Prices derive from
 * the stored level, so labels must be redrawn after that level changes.
 */
#include "progression/shop_operations.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/settings/settings.h"
#include "progression/dont_have_coins.h"
#include "progression/panel_tools.h"
#include "progression/stored_keys.h"
#include "run/game_constant_values.h"

namespace {

using Sound = SoundTypeClass::SoundType;

constexpr std::string_view kDone = "Done!";

// The bar shows total time, not levels bought: 14 s of 26 fills about 0.54 although that is level
// 2 of 8. A maximum of zero or less gives an empty bar instead of a division by zero.
float Fill(float duration, float maximum) { return maximum > 0 ? duration / maximum : 0; }

}  // namespace

// One of the two power-ups the shop upgrades.
struct ShopOperations::Upgrade {
    std::string_view durationKey;
    std::string_view levelKey;
    // Bound to the game constant itself, so Buy raises the running value even through a const
    // Upgrade.
    float& duration;
    float maximum;
    // Worked out before the purchase, so raising the level in Buy does not change what is charged.
    float price;
    engine::Ref<engine::Image>& bar;
};

void ShopOperations::OnEnable() {
    UpdateUI();
    ShowObject(Shop, true, "shop content");
    ShowObject(DontHaveCoins, false, "not-enough-coins panel");
    ShowFills();
    SetPrice();
}

void ShopOperations::UpdateUI() {
    SetLabel(CoinsText, StoredInt(StoredKeys::TotalCoins));
    SetLabel(CarrotsText, StoredInt(StoredKeys::TotalCarrots));
}

void ShopOperations::ShowFills() {
    if (Magnet)
        Magnet->setFillAmount(Fill(GameConstantValues::MagnetPowerTime, GameConstantValues::MaxMagnetPowerTime));
    if (Score)
        Score->setFillAmount(Fill(GameConstantValues::ScoreBoosterTime, GameConstantValues::MaxScoreBoosterTime));
}

float ShopOperations::GetMagnetPrice() const {
    // The stored level is the exponent: 250 at level 0, 500 at level 1, 2000 at level 3.
    return kMagnetBasePrice * std::pow(2.f, platform::Settings::current().getFloat(StoredKeys::MagnetUp));
}

float ShopOperations::GetScorePrice() const {
    return kScoreBasePrice * std::pow(2.f, platform::Settings::current().getFloat(StoredKeys::ScoreUp));
}

void ShopOperations::SetPrice() {
    SetLabel(MagnetText, int(GetMagnetPrice()));
    SetLabel(ScoreText, int(GetScorePrice()));
    Describe(MagnetDetails, "Magnet", GameConstantValues::MagnetPowerTime, GameConstantValues::MaxMagnetPowerTime);
    Describe(ScoreDetails, "Score booster", GameConstantValues::ScoreBoosterTime,
             GameConstantValues::MaxScoreBoosterTime);
    // Has to come last: it replaces the price just written with the done text once a power-up is
    // at its maximum.
    CheckButtons();
}

void ShopOperations::Describe(const engine::Ref<engine::Text>& label, std::string_view name, float duration,
                              float maximum) {
    // Each upgrade adds one step to the power-up's time, from its starting time up to the maximum.
    const int levels = int(std::lround((maximum - kBaseDuration) / kUpgradeStep));
    // Rounding absorbs float error before the clamp keeps the level within the scale: with a
    // maximum of 26, 14 s gives (14 - 10) / 2 = level 2 of 8, and anything under 10 s reads as
    // level 0.
    const int level = std::clamp(int(std::lround((duration - kBaseDuration) / kUpgradeStep)), 0, levels);
    SetLabel(label, std::string(name) + " \u00b7 " + std::to_string(int(std::lround(duration))) + " s \u00b7 level " +
                        std::to_string(level) + " of " + std::to_string(levels));
}

void ShopOperations::CheckButtons() {
    if (GameConstantValues::MagnetPowerTime >= GameConstantValues::MaxMagnetPowerTime) {
        if (MagnetBTN) MagnetBTN->setInteractable(false);
        SetLabel(MagnetText, kDone);
    }
    if (GameConstantValues::ScoreBoosterTime >= GameConstantValues::MaxScoreBoosterTime) {
        if (ScoreBTN) ScoreBTN->setInteractable(false);
        SetLabel(ScoreText, kDone);
    }
}

void ShopOperations::UpgradeMegnet() {
    // The values follow the field order of Upgrade.
    Buy({StoredKeys::MagnetPower, StoredKeys::MagnetUp, GameConstantValues::MagnetPowerTime,
         GameConstantValues::MaxMagnetPowerTime, GetMagnetPrice(), Magnet});
}

void ShopOperations::UpgradeScore() {
    Buy({StoredKeys::ScorePower, StoredKeys::ScoreUp, GameConstantValues::ScoreBoosterTime,
         GameConstantValues::MaxScoreBoosterTime, GetScorePrice(), Score});
}

void ShopOperations::Buy(const Upgrade& upgrade) {
    platform::Settings& store = platform::Settings::current();
    const int price = int(std::floor(upgrade.price));
    const int balance = store.getInt(StoredKeys::TotalCoins);
    // Refusal happens before anything is written, so a failed purchase leaves durations, level and
    // coins as they were. With a price of 500 and a balance of 420 the panel is told 80.
    if (balance < price || upgrade.duration >= upgrade.maximum) {
        PlayMenuSound(Sound::Dailogue);
        ShowObject(DontHaveCoins, true, "not-enough-coins panel");
        DontHaveCoins::ShowMissingOn(DontHaveCoins.get(), price - balance, "coin");
        return;
    }
    upgrade.duration += kUpgradeStep;
    store.setFloat(upgrade.durationKey, store.getFloat(upgrade.durationKey) + kUpgradeStep);
    if (upgrade.bar) upgrade.bar->setFillAmount(Fill(upgrade.duration, upgrade.maximum));
    store.setFloat(upgrade.levelKey, store.getFloat(upgrade.levelKey) + 1);
    // Reads the level stored just above, so the label moves on to the doubled price.
    SetPrice();
    store.setInt(StoredKeys::TotalCoins, balance - price);
    // Rereads the balance from the store, hence after the coins are deducted.
    UpdateUI();
    PlayMenuSound(Sound::achievment);
}

void ShopOperations::CloseDonthaveCoins() {
    ShowObject(Shop, true, "shop content");
    ShowObject(DontHaveCoins, false, "not-enough-coins panel");
    PlayMenuSound(Sound::Dailogue);
}
