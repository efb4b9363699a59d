#pragma once
// The continue panel: pay the price in carrots, or watch a video that grants 5 carrots, before
// the countdown image drains; otherwise the game-over panel takes over.

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"

#include "run/game_manger.h"

class SaveMe : public engine::Cloneable<SaveMe> {
public:
    SaveMe();

    engine::Ref<engine::Image> iconCooldown;
    engine::Ref<engine::Text> textKey;
    engine::Ref<engine::Text> priceCaption;  // "carrot" beside a price of 1, else "carrots"
    engine::Ref<engine::Text> totalTextKey;
    engine::Ref<engine::Text> totalTextKeyForReward;
    int timeCooldown = 3;
    int totalTime = 0;
    engine::Ref<GameManger> GameManager;
    engine::Ref<engine::GameObject> SaveMeCarrots;
    engine::Ref<engine::GameObject> SaveMeVideo;

    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void OnApplicationPause(bool paused) override;

    void ButtonSaveMeClick();
    void WaitForVideo();
    void SaveMeRewarded();
    void AdFailed();
    void OnRewardedFailed();

    int elapsedSteps() const { return tunTime; }
    bool counting() const { return mesShow; }

private:
    int tunTime = 0;
    bool mesShow = false;
    bool appAway = false;  // the countdown holds while the player is away from the app
};
