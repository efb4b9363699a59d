/*
 * Copies an achievement's texts, rewards and progress onto its widgets, keeping no state of its
 * own beyond the widget references.
 */
#include "progression/ui_data_for_achievment.h"

#include <charconv>

#include "progression/achievment.h"
#include "progression/panel_tools.h"

void UIDataForAchievment::ShowDefinition(const Achievment& a) const {
    SetLabel(TitleText, a.AchievmentTitle);
    SetLabel(DiscriptionText, a.AchievmentDetails);
    SetLabel(CoinsText, a.CoinsReward);
    SetLabel(CarrotText, a.CarrotReward);
    SetLabel(AppleText, a.AppleReward);
    SetLabel(CoinsCaption, CountedName(a.CoinsReward, "coin"));
    SetLabel(CarrotCaption, CountedName(a.CarrotReward, "carrot"));
    SetLabel(AppleCaption, CountedName(a.AppleReward, "apple"));
    if (Icon) Icon->sprite = a.AchievmentIcon;
}

void UIDataForAchievment::ShowProgress(int progress, int target) const {
    char text[32];
    // An int takes at most 11 characters, so the limit of 12 leaves room for the slash and a full
    // second number within the 32.
    char* end = std::to_chars(text, text + 12, progress).ptr;
    *end++ = '/';
    end = std::to_chars(end, text + sizeof text, target).ptr;
    SetLabel(ProgressText, std::string_view(text, size_t(end - text)));
    // 3 of 10 fills 0.3; a target of zero leaves the bar empty rather than dividing by it.
    if (ProgressImage) ProgressImage->setFillAmount(target != 0 ? float(progress) / float(target) : 0.f);
}

void UIDataForAchievment::ShowDoubled(const Achievment& a) const {
    SetLabel(DoubleCoinsText, 2 * a.CoinsReward);
    SetLabel(DoubleCarrotText, 2 * a.CarrotReward);
    SetLabel(DoubleAppleText, 2 * a.AppleReward);
}
