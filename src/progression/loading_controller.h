#pragma once
// The loading screen of the first scene: a bar that fills at a fixed rate and then loads the
// gameplay scene; it also records the privacy consent given there and restarts an unfinished
// tutorial from its first step.

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"
#include "platform/engine/render/color.h"
#include "platform/engine/ui/image.h"

class LoadingController : public engine::Cloneable<LoadingController> {
public:
    // The scene the full bar loads.
    static constexpr const char* kGameplayScene = "Gameplay";
    // Bar fill per second.
    static constexpr float kFillRate = 0.07f;

    LoadingController();

    std::string nameSceneLoad = "MainGame";
    engine::Ref<engine::Image> imgProgress;
    engine::Color colorStart;
    engine::Color colorEnd;
    engine::Ref<engine::GameObject> effectPanel;
    engine::Ref<engine::GameObject> MyPlayer;
    engine::Ref<engine::GameObject> Slideer;
    engine::Ref<engine::GameObject> PrivacyPnl;
    bool isLoading = false;
    // The privacy-policy page the consent panel links to; empty takes the configured one.
    std::string privacyPageAddress;

    void OnEnable() override;
    void Update() override;

    // Controls of the loading screen and its consent panel.
    void CallStart();
    void CallRun();
    void SiteLink();
    void PrivcyAccepted();

private:
    void ShowRunner();
};
