/*
 * Builds the promotion parts of the loading screen and the main menu out of promo.json and wires
 * their widgets into the components that run them. Both builders read the file for themselves, so
 * neither depends on the other having run. The same handler class serves twice: on the loading
 * screen as a loader without a panel, and in the menu with the video player, picture, labels and
 * button it works on.
 */
#include "scenes/promo_builder.h"

#include <filesystem>

#include "crosspromo/gif_cross_promotion_handler_zor.h"
#include "crosspromo/load_screen_with_native_ad_zor.h"
#include "crosspromo/more_games_for_cross_promo_zor.h"
#include "crosspromo/self_cross_promotion_handler.h"
#include "platform/engine/log.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/raw_image.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/text.h"
#include "platform/video/video_player.h"
#include "progression/loading_controller.h"
#include "scenes/asset_reader.h"
#include "scenes/scene_kit.h"
#include "services/assign_ad_ids_zor.h"

namespace {

const engine::Color kCard{0.25f, 0.2f, 0.45f, 0.95f};
const engine::Color kScreenBlack{0, 0, 0, 1};
const engine::Color kInstall{0.2f, 0.75f, 0.35f, 1};
const engine::Color kSubtle{0.85f, 0.8f, 0.95f, 1};

AssetNode loadPromo(const std::string& assetsFolder) { return loadAsset(assetsFolder + "/promo.json"); }

// A media file named in promo.json, as a path from the assets folder.
std::string mediaPath(const std::string& assetsFolder, const AssetNode& node) {
    const std::string name = node.asString();
    // An empty name would turn into the assets folder itself, which exists and would pass the
    // check below.
    if (name.empty() || std::filesystem::path(name).is_absolute()) node.fail("expected a file in the assets folder");
    const std::string path = assetsFolder + "/" + name;
    // A missing file is only logged, and its path is still returned.
    if (!std::filesystem::exists(path)) engine::log("promotion: ", path, " is missing; the account is shown without it");
    return path;
}

// The holder has to be in the scene before this runs. Without one the account stays unset, and the
// rest of the loading promotion is built all the same.
void takeAccount(engine::Runtime& runtime, const AssetNode& account, const std::string& assetsFolder) {
    AssignAdIds_ZOR* holder = runtime.findObjectOfType<AssignAdIds_ZOR>(true);
    if (!holder) {
        engine::log("promotion: no AssignAdIds_ZOR in the loading scene; the maker's account is not set");
        return;
    }
    holder->accountName = account["name"].asString();
    holder->videoClipAccount = mediaPath(assetsFolder, account["video"]);
    holder->accountIcon = mediaPath(assetsFolder, account["icon"]);
}

// A rect showing a texture as it is.
engine::RawImage& rawImage(SceneKit& kit, const std::string& name, engine::GameObject& parent, engine::vec2 center,
                           engine::vec2 size) {
    engine::GameObject& o = kit.rt.createObject(name, &parent.transform());
    auto& rect = o.addComponent<engine::RectTransform>();
    rect.sizeDelta = size;
    rect.setAnchoredPosition(center);
    return o.addComponent<engine::RawImage>();
}

}  // namespace

// For example, "data/game.json" gives "data", the form the two builders take as their assets
// folder.
std::string assetsFolderOf(const AssetNode& content) {
    return std::filesystem::path(content.file()).parent_path().string();
}

void buildLoadingPromotion(SceneKit& kit, engine::GameObject& loadingScreen, const std::string& assetsFolder) {
    const AssetNode promo = loadPromo(assetsFolder);
    takeAccount(kit.rt, promo["account"], assetsFolder);
    const bool logOn = promo["logOn"].asBool();

    // At the top level: its downloads go on in the menu once the loading screen is gone.
    engine::GameObject& loaderObject = kit.object("CrossPromoLoader", nullptr);
    auto& loader = loaderObject.addComponent<GifCrossPromotionHandler_ZOR>();
    // Set only on this loader; the menu's handler keeps the default.
    loader.SplashLoadCrossPromotion = true;
    loader.logOn = logOn;
    loader.SceneName = LoadingController::kGameplayScene;
    // The title is optional: without a child of that name GameLogo is left as it was.
    if (engine::Transform* title = loadingScreen.transform().find("Title")) loader.GameLogo = &title->gameObject();

    // One promoted app's picture under the bar, its two buttons beside it; all hidden until a
    // picture is known.
    const AssetNode texts = promo["picturePanel"];
    // Fully transparent, so the window only groups the picture and its buttons.
    engine::GameObject& window = kit.panel("SelfPromo", loadingScreen, {0, -285}, {440, 150}, {0, 0, 0, 0});
    auto& pictures = window.addComponent<SelfCrossPromotionHandler>();
    pictures.logOn = logOn;
    pictures.PromoWindow = &window;
    engine::GameObject& picture = kit.panel("PromoImage", window, {-95, 0}, {230, 130}, engine::Color::white(), false);
    pictures.PromoImage = picture.getComponent<engine::Image>();
    // The buttons are children of the picture, so their positions count from its middle: 190 there
    // is 95 in the window. The picture ends at 20 and this button starts at 25, which leaves a gap
    // of 5.
    pictures.PlayBtn = &kit.button("PlayBtn", picture, texts["install"].asString(), {190, 28}, {140, 54}, nullptr, kInstall);
    pictures.OkBtn = &kit.button("OkBtn", picture, texts["ok"].asString(), {190, -34}, {140, 46}, nullptr);

    kit.object("NativeAd", loadingScreen).addComponent<LoadScreenWithNativeAd_ZOR>();
}

void buildMenuPromotion(SceneKit& kit, engine::GameObject& menuPage, const std::string& assetsFolder) {
    // The component, the player and the widgets are all made here, and the handler gets pointers
    // to them, so they have to live as long as the panel.
    const AssetNode promo = loadPromo(assetsFolder);
    const AssetNode texts = promo["menuPanel"];

    // Under "Tap to play": the video on the left; the app's icon, title, the maker's name and the
    // button on the right.
    engine::GameObject& panel = kit.panel("CrossPromo", menuPage, {0, -305}, {460, 140}, kCard);
    auto& handler = panel.addComponent<GifCrossPromotionHandler_ZOR>();
    handler.logOn = promo["logOn"].asBool();
    auto& player = panel.addComponent<platform::VideoPlayer>();
    player.isLooping = true;
    handler.videoPlayer = &player;

    // The panel reaches 230 to each side of its middle. The screen covers -220 to -4, and the
    // texts and the button stay between 4 and 220.
    engine::GameObject& screen = kit.panel("Screen", panel, {-112, 0}, {216, 124}, kScreenBlack);
    // 216 by 122 is close to 16:9, and a black line of 1 unit is left above and below it.
    engine::RawImage& video = rawImage(kit, "PromoImage", screen, {0, 0}, {216, 122});
    handler.PromoImage = &video.gameObject();
    handler.iconSprite = kit.panel("Icon", panel, {34, 34}, {52, 52}, engine::Color::white()).getComponent<engine::Image>();
    // This label and the account's start empty; their text is left to the handler.
    handler.gameName = &kit.label("GameName", panel, "", {140, 34}, {150, 48}, 18);
    engine::Text& account = kit.label("AccountName", panel, "", {112, -6}, {216, 24}, 14);
    account.color = kSubtle;
    handler.accountNameText = &account;
    handler.PlayBtn = &kit.button("PlayBtn", panel, texts["button"].asString(), {112, -42}, {200, 44}, nullptr, kInstall);

    kit.object("MoreGames", menuPage).addComponent<MoreGamesForCrossPromo_ZOR>();
}
