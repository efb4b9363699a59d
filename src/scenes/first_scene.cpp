#include "scenes/first_scene.h"

#include "platform/engine/render/camera.h"
#include "platform/engine/runtime.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "progression/loading_controller.h"
#include "progression/progress_percent.h"
#include "scenes/asset_reader.h"
#include "scenes/icon_atlas.h"
#include "scenes/promo_builder.h"
#include "scenes/runner_builder.h"
#include "scenes/scene_kit.h"
#include "scenes/screen_parts.h"
#include "scenes/toast_layer.h"
#include "services/ad_services.h"
#include "services/assign_ad_ids_zor.h"
#include "services/loading_handeler_zor.h"
#include "services/privacy_consent.h"
#include "services/privacy_panel_zor.h"

void buildFirstScene(engine::Runtime& runtime, const std::string& assetsFolder) {
    const AssetNode content = loadAsset(assetsFolder + "/first_scene.json");
    SceneKit kit(runtime);
    // The consent's and the promotion's buttons click as every other.
    buildSounds(kit, loadAsset(assetsFolder + "/sounds.json"));

    engine::GameObject& camera = kit.object("Main Camera", nullptr, {0, 1, -4});
    camera.setTag("MainCamera");
    auto& lens = camera.addComponent<engine::Camera>();
    lens.clearFlags = engine::CameraClear::SolidColor;
    lens.backgroundColor = content["background"].asColor();

    // The ad holder keeps itself across loads; a second start of this scene finds the first.
    if (!AssignAdIds_ZOR::instance) {
        engine::GameObject& ads = kit.object("AssignAdIds_ZOR", nullptr);
        AssignAdIds_ZOR& holder = AddAdServices(ads);
        const AssetNode values = content["ads"];
        holder.wantToSkipFirstAd = values["wantToSkipFirstAd"].asBool();
        holder.CB_Promotion = values["CB_Promotion"].asBool();
        holder.textToShare = values["textToShare"].asString();
        holder.pushNotificationTitle = values["pushNotificationTitle"].asString();
        holder.pushNotificationDescription = values["pushNotificationDescription"].asString();
    }

    engine::GameObject& canvas = kit.canvas("Canvas");
    engine::GameObject& screen = kit.screen("LoadingScreen", canvas, content["background"].asColor());
    auto& loading = screen.addComponent<LoadingController>();
    kit.label("Title", screen, content["title"].asString(), {0, 200}, {440, 90}, 44);
    kit.icons = IconAtlas::load(assetsFolder + "/icons");
    engine::Image& unicorn = kit.icon("RunningUnicorn", screen, "unicorn", {0, 20}, 120);
    unicorn.color = content["unicornColor"].asColor();
    engine::GameObject& runner = unicorn.gameObject();
    engine::GameObject& slider = kit.panel("Slider", screen, {0, -182}, {380, 30}, {0, 0, 0, 0});
    engine::Image& bar = kit.bar("Progress", slider, {0, 0}, {380, 30}, content["barStart"].asColor());
    bar.setFillAmount(0);
    loading.imgProgress = &bar;
    loading.colorStart = content["barStart"].asColor();
    loading.colorEnd = content["barEnd"].asColor();
    loading.MyPlayer = &runner;
    loading.Slideer = &slider;
    loading.effectPanel = &kit.object("Effects", screen);
    buildLoadingPromotion(kit, screen, assetsFolder);

    // The game scene loads in the background from the start; 5 s after it is ready a tap goes on
    // at once. Without one the full bar goes on, which lets the same load through.
    engine::Button& go = kit.button("Continue", screen, "", {0, -90}, {300, 56}, nullptr, {0.3f, 0.25f, 0.45f, 1});
    auto& loader = go.gameObject().addComponent<LoadingHandeler_ZOR>();
    go.onClick.addListener(screen_parts::call<&LoadingHandeler_ZOR::LoadNextScene>(loader));
    loader.sceneIndex = runtime.scenes().buildIndexOf(LoadingController::kGameplayScene);
    // Two captions in the button, which take no presses of their own; the second lights it up.
    auto caption = [&](const char* name, engine::Color color) -> engine::GameObject& {
        engine::GameObject& o = kit.panel(name, go.gameObject(), {0, 0}, {300, 56}, color);
        o.getComponent<engine::Image>()->raycastTarget = false;
        return o;
    };
    engine::GameObject& preparing = caption("Loading", {0, 0, 0, 0});
    kit.label("Text", preparing, "Getting the track ready", {-30, 0}, {240, 56}, 18);
    // The percentage is the bar's, the one progress the player sees: the background load is done
    // within a few frames, long before the bar, and its own figure would read 100% beside it.
    kit.label("Percent", preparing, "0%", {115, 0}, {70, 56}, 18).gameObject().addComponent<ProgressPercent>().bar = &bar;
    loader.loadingGameObject = &preparing;
    engine::GameObject& tap = caption("TapToContinue", {0.2f, 0.75f, 0.35f, 1});
    kit.label("Text", tap, "Tap to continue", {0, 0}, {300, 56}, 22);
    tap.setActive(false);
    loader.TapToContinueGameObject = &tap;

    // The consent is asked once, here: the full bar waits for the answer, and accepting stores it
    // for every screen that would otherwise ask again.
    engine::GameObject& privacy = kit.panel("PrivacyPanel", screen, {0, 0}, {420, 300}, {0.2f, 0.15f, 0.35f, 0.97f},
                                            !PrivacyConsent::Given());
    auto& notice = privacy.addComponent<PrivacyPanel_ZOR>();
    kit.label("Text", privacy, content["privacyText"].asString(), {0, 70}, {400, 100}, 20);
    engine::Button& accept =
        kit.button("Accept", privacy, "Accept", {-95, -80}, {170, 60}, screen_parts::call<&LoadingController::PrivcyAccepted>(loading),
                   {0.2f, 0.75f, 0.35f, 1});
    accept.onClick.addListener(screen_parts::call<&PrivacyPanel_ZOR::AcceptOurPrivacyPolicy>(notice));
    accept.onClick.addListener(screen_parts::hide(privacy));
    // Reading the policy accepts it; with no page to show the panel stays and says why.
    engine::Button& read = kit.button("ReadPolicy", privacy, "Read policy", {95, -80}, {170, 60},
                                      screen_parts::call<&LoadingController::SiteLink>(loading));
    engine::Ref<engine::GameObject> panel(privacy);
    read.onClick.addListener({"hides PrivacyPanel once the consent is given", [panel] {
                                  if (panel && PrivacyConsent::Given()) panel->setActive(false);
                              }});
    loading.PrivacyPnl = &privacy;
    buildToastLayer(kit);
}
