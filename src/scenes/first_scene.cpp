#include "scenes/first_scene.h"

#include "platform/engine/render/camera.h"
#include "platform/engine/runtime.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "progression/loading_controller.h"
#include "scenes/asset_reader.h"
#include "scenes/promo_builder.h"
#include "scenes/runner_builder.h"
#include "scenes/scene_kit.h"
#include "scenes/screen_parts.h"
#include "services/ad_services.h"
#include "services/assign_ad_ids_zor.h"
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
    engine::GameObject& runner = kit.panel("RunningUnicorn", screen, {0, 20}, {120, 120}, content["unicornColor"].asColor());
    engine::GameObject& slider = kit.panel("Slider", screen, {0, -150}, {380, 30}, {0, 0, 0, 0});
    engine::Image& bar = kit.bar("Progress", slider, {0, 0}, {380, 30}, content["barStart"].asColor());
    bar.setFillAmount(0);
    loading.imgProgress = &bar;
    loading.colorStart = content["barStart"].asColor();
    loading.colorEnd = content["barEnd"].asColor();
    loading.MyPlayer = &runner;
    loading.Slideer = &slider;
    loading.effectPanel = &kit.object("Effects", screen);
    buildLoadingPromotion(kit, screen, assetsFolder);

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
}
