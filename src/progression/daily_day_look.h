#pragma once
// How one day's card of the daily reward reads. A collected day's card is tinted yellow
// (DailyRewardPanel), so its texts turn dark to stay readable there, and its mark is a tick; the
// mark the open day shows is a sparkle, so a day not yet collected never wears the tick.

#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/render/color.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"

class DailyDayLook : public engine::Cloneable<DailyDayLook> {
public:
    int day = 1;  // 1 to 7: the stored "Day" + day says whether it is collected
    std::vector<engine::Ref<engine::Text>> Texts;
    engine::Ref<engine::Image> Mark;
    engine::SpriteHandle collectedMark, openMark;
    engine::Color text{1, 1, 1, 1};
    engine::Color textOnCollected{0.17f, 0.11f, 0.23f, 1};

    void OnEnable() override;
    void LateUpdate() override;  // after the panel's own marks and tints of the frame

private:
    std::string key_;
    int shown_ = -1;  // the look applied: -1 none yet, 0 open or waiting, 1 collected
};
