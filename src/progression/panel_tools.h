#pragma once
// Small operations every menu panel uses: showing and hiding scene objects, writing labels,
// switching controls, playing menu sounds and reading or changing a stored balance. Each one
// checks its reference first; a missing panel or control is logged with the name the caller
// gives, a missing label is skipped (labels are decoration).

#include <string>
#include <string_view>

#include "platform/engine/game_object.h"
#include "platform/engine/object.h"
#include "platform/engine/ui/text.h"
#include "run/sound_type_class.h"

// Activates or deactivates `object`; false (and a log line naming `what`) when it is missing.
bool ShowObject(const engine::Ref<engine::GameObject>& object, bool shown, std::string_view what);
bool IsShown(const engine::Ref<engine::GameObject>& object);

void SetLabel(const engine::Ref<engine::Text>& label, std::string_view text);
// A balance label (one with a BalanceCounter) counts to the value while in sight.
void SetLabel(const engine::Ref<engine::Text>& label, int value);
// A balance label shows `from` and counts to `to` once in sight; another label shows `to`.
void CountLabelFrom(const engine::Ref<engine::Text>& label, int from, int to);
// Counts the label up to `value` with its count-up effect when it has one, else writes it
// (rounded to the nearest whole number, as the effect ends).
void CountUpLabel(const engine::Ref<engine::Text>& label, float value);

// The name of what is counted as a count of `count` reads it: "coin" for one, else "coins".
std::string CountedName(int count, std::string_view singular);

// Makes the control on `object` (a button or slider) and its canvas group usable or not.
void SetInteractable(engine::GameObject* object, bool interactable, std::string_view what);

// Plays a sound through the game's sound player, when there is one.
void PlayMenuSound(SoundTypeClass::SoundType sound);

// Stored balances and counters (integers).
int StoredInt(std::string_view key, int def = 0);
void StoreInt(std::string_view key, int value);
// Adds `amount` to the stored integer `key` and returns the new value.
int AddToStoredInt(std::string_view key, int amount);
