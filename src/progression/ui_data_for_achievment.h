#pragma once
// The widgets that show one achievement.

#include "platform/engine/object.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"

class Achievment;

class UIDataForAchievment {
public:
    engine::Ref<engine::Text> TitleText;
    engine::Ref<engine::Text> DiscriptionText;
    engine::Ref<engine::Text> CoinsText;
    engine::Ref<engine::Text> CarrotText;
    engine::Ref<engine::Text> AppleText;
    // The names under the three rewards ("coin" under a reward of 1, else "coins").
    engine::Ref<engine::Text> CoinsCaption;
    engine::Ref<engine::Text> CarrotCaption;
    engine::Ref<engine::Text> AppleCaption;
    engine::Ref<engine::Text> ProgressText;
    engine::Ref<engine::Image> ProgressImage;
    engine::Ref<engine::Image> Icon;
    engine::Ref<engine::Text> DoubleCoinsText;
    engine::Ref<engine::Text> DoubleCarrotText;
    engine::Ref<engine::Text> DoubleAppleText;

    // Title, details, the three rewards and the icon of `a` (widgets left unset are skipped).
    void ShowDefinition(const Achievment& a) const;
    // Progress as "progress/target" and the bar's fill.
    void ShowProgress(int progress, int target) const;
    // Twice each reward on the doubled-reward labels.
    void ShowDoubled(const Achievment& a) const;
};
