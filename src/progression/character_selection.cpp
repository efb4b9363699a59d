/*
 * Slides a strip of unicorn cards to the current index and shows what that card offers: a price,
 * the select button or the selected mark. OnEnable starts over at the first card; Left and Right
 * change the index and the goal position, and FixedUpdate eases the strip there. Buy and
 * SelectUnicorn act on the current index and store the result. CheckLockStatus reads the stored
 * values back, so it has to run after a change of index or ownership.
 */
#include "progression/character_selection.h"

#include "progression/active_picked_unicorn.h"

#include "platform/engine/log.h"
#include "platform/engine/ui/rect_transform.h"
#include "progression/dont_have_coins.h"
#include "progression/panel_tools.h"
#include "progression/stored_keys.h"

namespace {

using Sound = SoundTypeClass::SoundType;

void SetButton(const engine::Ref<engine::Button>& button, bool interactable) {
    if (button) button->setInteractable(interactable);
}

}  // namespace

CharacterSelection::CharacterSelection() {
    method<&CharacterSelection::Left>("Left");
    method<&CharacterSelection::Right>("Right");
    method<&CharacterSelection::Buy>("Buy");
    method<&CharacterSelection::SelectUnicorn>("SelectUnicorn");
    method<&CharacterSelection::HideDontHave>("HideDontHave");
    method<&CharacterSelection::AddApple>("AddApple");
    method<&CharacterSelection::AddCoins>("AddCoins");
    method<&CharacterSelection::Dummy>("Dummy");
}

void CharacterSelection::OnEnable() {
    // Holds FixedUpdate off until PapulateData has put the strip and its goal back at the start.
    CanAdjust = false;
    PapulateData();
}

void CharacterSelection::FixedUpdate() {
    if (!CanAdjust || !ParentObject) return;
    const engine::vec3 at = ParentObject->localPosition();
    // Each step covers the share speedMove of the way left: at 0.1, a strip 570 away moves 57,
    // then 51.3, slowing as it nears.
    ParentObject->setLocalPosition(at + (newPos - at) * speedMove);
}

void CharacterSelection::PapulateData() {
    UpdateUI();
    if (ParentObject)
        ParentObject->setLocalPosition({0, 0, 0});
    else
        engine::log("Unicorn selection has no carousel strip");
    // The goal is cleared along with the strip; otherwise the first browse would count on from an
    // old position.
    MoveByValue = 0;
    CurrentUnicornIndex = 0;
    newPos = {0, 0, 0};
    ManageButton(true);
    SetButton(left, false);
    CheckLockStatus();
    CanAdjust = true;
}

void CharacterSelection::UpdateUI() {
    SetLabel(CoinsText, StoredInt(StoredKeys::TotalCoins));
    SetLabel(CarrotsText, StoredInt(StoredKeys::TotalCarrots));
    SetLabel(ApplesText, StoredInt(StoredKeys::TotalApples));
    SetLabel(ScoreText, StoredInt(StoredKeys::BestScore));
}

void CharacterSelection::ManageButton(bool flag) {
    SetButton(left, flag);
    SetButton(right, flag);
}

void CharacterSelection::Left() { Browse(-1); }

void CharacterSelection::Right() { Browse(+1); }

void CharacterSelection::Browse(int step) {
    // The index is not checked here: the arrows that SetButtons switches off at the ends keep it
    // within the prices.
    CurrentUnicornIndex += step;
    PlayMenuSound(Sound::Click);
    // The strip moves against the step: two steps right from the first card at a width of 570 give
    // -1140.
    MoveByValue -= float(step) * SlotWidth;
    newPos = {MoveByValue, 0, 0};
    SetButtons();
    CheckLockStatus();
}

void CharacterSelection::SetSlotWidth(float width) {
    // Written this way round, the test turns away NaN as well as zero and negative widths, which
    // would spoil the ratio.
    if (!(width > 0) || width == SlotWidth) return;
    // Leaves before SlotWidth changes, so a later call with the same width still spaces the cards
    // once there is a strip.
    if (!ParentObject) {
        engine::log("Unicorn selection has no carousel strip to space");
        return;
    }
    const float ratio = width / SlotWidth;
    SlotWidth = width;
    // Goal and present position shrink or grow by the same ratio, so the card in view stays and a
    // slide under way goes on: from 570 to 400, a goal of -1140 becomes -800, still the third
    // card.
    MoveByValue *= ratio;
    newPos *= ratio;
    ParentObject->setLocalPosition(ParentObject->localPosition() * ratio);
    int index = 0;
    for (engine::Transform* card : ParentObject->children()) {
        if (auto* rect = card->gameObject().getComponent<engine::RectTransform>())
            rect->setAnchoredPosition({width * float(index), rect->anchoredPosition().y});
        ++index;
    }
}

void CharacterSelection::SetButtons() {
    ManageButton(true);
    // The number of prices, not of cards on the strip, sets the last stop: with five prices it is
    // index 4.
    if (CurrentUnicornIndex + 1 == int(Price.size())) {
        SetButton(right, false);
        SetButton(left, true);
    }
    if (CurrentUnicornIndex == 0) {
        SetButton(right, true);
        SetButton(left, false);
    }
}

int CharacterSelection::PriceAt(int index) const {
    if (index < 0 || index >= int(Price.size())) {
        engine::log("No price for unicorn ", index);
        return 0;
    }
    return Price[size_t(index)];
}

CharacterSelection::PurchaseType CharacterSelection::CurrencyAt(int index) const {
    if (index < 0 || index >= int(purchaseTypes.size())) {
        engine::log("No currency for unicorn ", index, ": coins assumed");
        return PurchaseType::Coins;
    }
    return purchaseTypes[size_t(index)];
}

bool CharacterSelection::IsOwned(int index) const {
    // A price of 0 makes a unicorn owned from the start, with nothing stored for it.
    return StoredInt(FamilyKey(StoredKeys::Unicorn, index)) == 1 || PriceAt(index) == 0;
}

void CharacterSelection::HideBuySystem() {
    ShowObject(CoinsPurchase, false, "coins buy button");
    ShowObject(ApplePurchase, false, "apple buy button");
}

void CharacterSelection::CheckLockStatus() {
    const int index = CurrentUnicornIndex;
    if (!IsOwned(index)) {
        ShowObject(Selected, false, "selected mark");
        ShowObject(Unlocked, false, "select button");
        // Both labels get the price, since only the button for the card's currency is shown below.
        SetLabel(PurchaseWithCoins, PriceAt(index));
        SetLabel(PurchaseWithApple, PriceAt(index));
        const bool apple = CurrencyAt(index) == PurchaseType::Apple;
        ShowObject(ApplePurchase, apple, "apple buy button");
        ShowObject(CoinsPurchase, !apple, "coins buy button");
        return;
    }
    HideBuySystem();
    // One stored index names the ridden unicorn, so at most one owned card carries the mark and
    // the others offer the select button.
    const bool ridden = StoredInt(StoredKeys::LastSelected) == index;
    ShowObject(Selected, ridden, "selected mark");
    ShowObject(Unlocked, !ridden, "select button");
}

void CharacterSelection::Buy() {
    const int index = CurrentUnicornIndex;
    // PriceAt gives 0 for a missing price, which any balance of 0 or more could pay, so such an
    // index is refused first.
    if (index < 0 || index >= int(Price.size())) {
        engine::log("Cannot buy unicorn ", index, ": it has no price");
        return;
    }
    const bool apple = CurrencyAt(index) == PurchaseType::Apple;
    const std::string_view key = apple ? StoredKeys::TotalApples : StoredKeys::TotalCoins;
    const int price = PriceAt(index);
    const int balance = StoredInt(key);
    // A balance equal to the price is enough and leaves 0.
    if (balance < price) {
        if (apple)
            ShowGetApple();
        else
            ShowGetCoins();
        // The panel is opened first, then told the shortfall: a price of 500 against a balance of
        // 320 leaves 180 missing.
        DontHaveCoins::ShowMissingOn(apple ? DontHaveApple.get() : DontHaveCoin.get(), price - balance,
                                     apple ? "apple" : "coin");
        PlayMenuSound(Sound::Click);
        CheckLockStatus();
        return;
    }
    // From here the purchase goes through: ownership and the new balance are both stored before
    // the label and the buttons are refreshed from them.
    StoreInt(FamilyKey(StoredKeys::Unicorn, index), 1);
    StoreInt(key, balance - price);
    SetLabel(apple ? ApplesText : CoinsText, StoredInt(key));
    PlayMenuSound(Sound::Click);
    CheckLockStatus();
}

void CharacterSelection::SelectUnicorn() {
    PlayMenuSound(Sound::Click);
    // Stored before RiddenChanged is called, so whatever reads the choice from then on finds the
    // new one.
    StoreInt(StoredKeys::LastSelected, CurrentUnicornIndex);
    ActivePickedUnicorn::RiddenChanged(runtime());
    ShowObject(Unlocked, false, "select button");
    ShowObject(Selected, true, "selected mark");
}

// Swaps the selection panel for this one and closes the other currency's panel, so just one of the
// three is left open. ShowGetCoins mirrors it, and HideDontHave undoes both.
void CharacterSelection::ShowGetApple() {
    PlayMenuSound(Sound::Dailogue);
    ShowObject(DontHaveApple, true, "not-enough-apples panel");
    ShowObject(DontHaveCoin, false, "not-enough-coins panel");
    ShowObject(SelectionPanel, false, "selection panel");
}

void CharacterSelection::ShowGetCoins() {
    PlayMenuSound(Sound::Dailogue);
    ShowObject(DontHaveCoin, true, "not-enough-coins panel");
    ShowObject(DontHaveApple, false, "not-enough-apples panel");
    ShowObject(SelectionPanel, false, "selection panel");
}

void CharacterSelection::HideDontHave() {
    PlayMenuSound(Sound::Dailogue);
    ShowObject(DontHaveApple, false, "not-enough-apples panel");
    ShowObject(DontHaveCoin, false, "not-enough-coins panel");
    ShowObject(SelectionPanel, true, "selection panel");
}

void CharacterSelection::AddApple() {
    PlayMenuSound(Sound::achievment);
    // The label takes the total returned by the addition, so it is up to date before the selection
    // panel comes back.
    SetLabel(ApplesText, AddToStoredInt(StoredKeys::TotalApples, 20));
    HideDontHave();
}

void CharacterSelection::AddCoins() {
    PlayMenuSound(Sound::achievment);
    SetLabel(CoinsText, AddToStoredInt(StoredKeys::TotalCoins, 200));
    HideDontHave();
}

void CharacterSelection::Dummy() { PlayMenuSound(Sound::Click); }
