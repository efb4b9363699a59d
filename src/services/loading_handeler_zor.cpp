/*
 * Runs the loading screen as coroutines. Start hides the banner, disables the button and launches
 * PreLoadScene, which loads the target with activation held back and reports progress. A tap or
 * the timeout then reaches CallToNextScene, which restores the banner if the settings want it and
 * starts DeleteExtraAsset to release the held scene. The two coroutines share sceneToLoad, which
 * stays null when no scene could be loaded.
 */
#include "services/loading_handeler_zor.h"

#include <cstdio>

#include "platform/engine/log.h"
#include "platform/engine/runtime.h"
#include "services/assign_ad_ids_zor.h"

LoadingHandeler_ZOR::LoadingHandeler_ZOR() {
    // Binds the methods to names, so the strings must match whatever calls them by name.
    method<&LoadingHandeler_ZOR::LoadNextScene>("LoadNextScene");
    method<&LoadingHandeler_ZOR::CallToNextScene>("CallToNextScene");
}

void LoadingHandeler_ZOR::Start() {
    if (AssignAdIds_ZOR* ids = AssignAdIds_ZOR::instance)
        ids->HideBanner();
    else
        engine::log("LoadingHandeler_ZOR: no AssignAdIds_ZOR in the scene");
    loadingButton = gameObject().getComponent<engine::Button>();
    if (engine::Button* button = loadingButton.get())
        button->setEnabled(false);
    else
        engine::log("LoadingHandeler_ZOR: no button on ", gameObject().name());
    startCoroutine(PreLoadScene());
}

engine::Routine<> LoadingHandeler_ZOR::PreLoadScene() {
    engine::log("PreLoadScene called");
    auto& scenes = runtime().scenes();
    const std::string target =
        sceneUnloking == SceneUnlocking::FromSceneIndex ? std::string(scenes.nameOf(sceneIndex)) : sceneName;
    // An empty name, from the index lookup or from sceneName, is treated as no scene. The routine
    // then ends with the button still disabled.
    sceneToLoad = target.empty() ? nullptr : scenes.loadSceneAsync(target);
    if (!sceneToLoad) {
        engine::log(
            "LoadingHandeler_ZOR: no scene ",
            sceneUnloking == SceneUnlocking::FromSceneIndex ? std::to_string(sceneIndex) : "'" + sceneName + "'",
            " to load");
        co_return;
    }
    // Set before the first wait; otherwise the new scene could take over before the player is
    // offered the tap.
    sceneToLoad->allowSceneActivation = false;
    while (progress < 1) {
        // A raw progress of 0.9 counts as full: 0.45 gives 0.5 and the label "50%", and 0.9 gives
        // 1, which ends the loop.
        progress = sceneToLoad->progress() / 0.9f;
        if (engine::Image* bar = slider.get()) bar->setFillAmount(progress);
        if (engine::Text* label = sliderText.get()) {
            char text[32];
            std::snprintf(text, sizeof text, "%.7g%%", double(progress * 100));
            label->text = text;
        }
        // No extra frame is spent once the load is full.
        if (progress < 1) co_await engine::NextFrame{};
    }
    co_await engine::WaitForSeconds(5);
    if (engine::Button* button = loadingButton.get()) button->setEnabled(true);
    if (engine::GameObject* loading = loadingGameObject.get()) loading->setActive(false);
    if (engine::GameObject* tap = TapToContinueGameObject.get()) tap->setActive(true);
    // A tap in this time takes the same path through CallToNextScene, and the scene change ends
    // this wait.
    co_await engine::WaitForSeconds(15);
    CallToNextScene();
}

void LoadingHandeler_ZOR::LoadNextScene() { CallToNextScene(); }

void LoadingHandeler_ZOR::CallToNextScene() {
    AssignAdIds_ZOR* ids = AssignAdIds_ZOR::instance;
    if (ids && ids->showBanner == AssignAdIds_ZOR::ShowBannerEnum::showBanner) ids->ShowBanner();
    startCoroutine(DeleteExtraAsset());
}

engine::Routine<> LoadingHandeler_ZOR::DeleteExtraAsset() {
    // Reached when the preload found no scene; there is nothing to activate.
    if (!sceneToLoad) {
        engine::log("LoadingHandeler_ZOR: nothing is loading");
        co_return;
    }
    sceneToLoad->allowSceneActivation = true;
    runtime().scenes().unloadUnusedAssets();
    // The game scene replaces this one within a few frames, which ends the routine.
    while (true) co_await engine::NextFrame{};
}
