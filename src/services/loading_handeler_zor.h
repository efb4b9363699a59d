#pragma once
// The loading screen: loads the game scene in the background with its activation held, fills the
// bar, then offers "tap to continue" and goes on by itself 15 seconds later.

#include <memory>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"

class LoadingHandeler_ZOR : public engine::Cloneable<LoadingHandeler_ZOR> {
public:
    enum class SceneUnlocking { FromSceneString = 0, FromSceneIndex = 1 };

    SceneUnlocking sceneUnloking = SceneUnlocking::FromSceneIndex;
    int sceneIndex = 1;
    std::string sceneName;
    engine::Ref<engine::Image> slider;
    engine::Ref<engine::Text> sliderText;
    engine::Ref<engine::GameObject> loadingGameObject;
    engine::Ref<engine::GameObject> TapToContinueGameObject;

    LoadingHandeler_ZOR();
    void Start() override;

    void LoadNextScene();
    void CallToNextScene();

    float loadProgress() const { return progress; }

private:
    engine::Routine<> PreLoadScene();
    engine::Routine<> DeleteExtraAsset();

    engine::Ref<engine::Button> loadingButton;
    std::shared_ptr<engine::SceneLoad> sceneToLoad;
    float progress = 0;
};
