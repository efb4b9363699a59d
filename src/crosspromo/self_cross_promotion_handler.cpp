/*
 * Shows one randomly drawn app as a picture whose buttons open its store page. Start works from
 * the cached descriptor if there is one and otherwise downloads it. updateUI fetches missing
 * pictures and sets up the panel, and after a pass from the cache it asks once for a newer
 * descriptor. A newer one goes through updateMoreAppsPage, which stores it and runs updateUI again
 * with forceReplace. With SplashLoadCrossPromotion set, updateUI only downloads and leaves panel
 * and buttons alone.
 */
#include "crosspromo/self_cross_promotion_handler.h"

#include "crosspromo/self_cross_promo_utils.h"
#include "crosspromo/request_wait.h"
#include "crosspromo/store_page.h"
#include "platform/engine/log.h"
#include "platform/engine/runtime.h"
#include "platform/files/data_files.h"
#include "platform/network/http_client.h"
#include "platform/network/network.h"
#include "platform/remote_config/remote_config.h"
#include "services/assign_ad_ids_zor.h"

using Pelmo::SelfCrossPromo::SelfCrossPromoUtils;

namespace {

bool networkReachable() { return platform::Network::current().reachable(); }

}  // namespace

void SelfCrossPromotionHandler::Trace(std::string_view line) const {
    if (logOn) engine::log(line);
}

void SelfCrossPromotionHandler::ShowPromoImage(bool show) {
    if (engine::Image* image = PromoImage.get())
        image->gameObject().setActive(show);
    else
        engine::log("SelfCrossPromo: no PromoImage set");
}

void SelfCrossPromotionHandler::Start() {
    // The picture stays hidden until updateUI has a sprite for it.
    if (!SplashLoadCrossPromotion) ShowPromoImage(false);
    const AssignAdIds_ZOR* ids = AssignAdIds_ZOR::instance;
    if (!ids) {
        engine::log("SelfCrossPromo: no AssignAdIds_ZOR; nothing is shown");
        return;
    }
    // A missing showAds value counts as false, so nothing is loaded or shown unless
    // TestingInEditor is set.
    if (!platform::RemoteConfig::of(runtime()).getBool("showAds", false) && !ids->TestingInEditor) return;
    configFileUrl = ids->loadingScreenLink;
    const std::string kept = SelfCrossPromoUtils::GetSettingsFilePath();
    if (const auto text = ReadKeptCrossPromoDescriptor(kept, "SelfCrossPromo: ")) {
        _currentDesc = parseResponse(*text, kept);
        startCoroutine(updateUI(false));
    } else if (networkReachable()) {
        checkForUpdates();
    }
    if (logOn) engine::log("SelfCrossPromo: data path: ", SelfCrossPromoUtils::GetSettingsFilePath());
}

void SelfCrossPromotionHandler::checkForUpdates() {
    // Set before the download, because that download ends in updateUI. On a first start, with
    // nothing cached, updateUI runs with forceReplace false and would otherwise request the
    // descriptor a second time.
    _updatesChecked = true;
    startCoroutine(DownloadJsonDescriptor());
}

engine::Routine<> SelfCrossPromotionHandler::DownloadJsonDescriptor() {
    if (!networkReachable()) co_return;
    auto request = runtime().system<platform::HttpClient>().get(
        configFileUrl, {.timeoutSeconds = kDownloadTimeoutSeconds, .maxBytes = CrossPromoDescriptor::kMaxBytes});
    co_await RequestFinished(*request);
    if (!request->succeeded()) {
        engine::log("SelfCrossPromo: WWW error: ", request->error());
        co_return;
    }
    Trace("SelfCrossPromo: Descriptor downloaded");
    co_await updateMoreAppsPage(std::string(request->text()));
}

std::optional<SelfCrossPromotionHandler::CrossPromoDescriptor> SelfCrossPromotionHandler::parseResponse(
    const std::string& json, const std::string& source) {
    std::string reason;
    auto desc = ParseCrossPromoDescriptor(json, runtime().app().identifier, &reason);
    if (!desc) {
        engine::log("SelfCrossPromo: Json parse error");
        engine::log("SelfCrossPromo: ", source, " was refused: ", reason);
    }
    return desc;
}

engine::Routine<> SelfCrossPromotionHandler::updateMoreAppsPage(std::string responseJson) {
    auto desc = parseResponse(responseJson);
    if (!desc) {
        engine::log("SelfCrossPromo: Error parsing downloaded descriptor file");
        co_return;
    }
    bool forceReplace = false;
    if (SelfCrossPromoUtils::ConfigFileExists()) {
        // Nothing is redrawn for a version that is not newer, for example 3 kept and 3 downloaded:
        // the pass over the cached descriptor has already set up the panel.
        if (_currentDesc && _currentDesc->Version >= desc->Version) {
            Trace("SelfCrossPromo: Downloaded version is not new.");
            co_return;
        }
        const int oldCount = _currentDesc ? _currentDesc->AppsCount : 0;
        // Removes pictures beyond the end of the new list: going from 5 apps to 3 deletes pictures
        // 3 and 4, while 0 to 2 are downloaded anew because of forceReplace.
        for (int i = desc->AppsCount; i < oldCount; ++i) platform::files::remove(SelfCrossPromoUtils::GetImagePath(i));
        forceReplace = true;
    } else {
        Trace("SelfCrossPromo: First time file load");
    }
    if (!platform::files::writeAtomically(SelfCrossPromoUtils::GetSettingsFilePath(), responseJson))
        engine::log("SelfCrossPromo: the descriptor could not be cached; it is used for this start only");
    _currentDesc = std::move(desc);
    co_await updateUI(forceReplace);
}

engine::Routine<> SelfCrossPromotionHandler::updateUI(bool forceReplace) {
    if (!_currentDesc) {
        engine::log("SelfCrossPromo: desciptor is NULL");
        co_return;
    }
    // A newer descriptor may arrive while pictures download; this pass keeps the one it began with.
    const std::vector<AppItem> items = _currentDesc->Items;
    for (int i = 0; i < int(items.size()); ++i) {
        if (!forceReplace && platform::files::exists(SelfCrossPromoUtils::GetImagePath(i))) continue;
        // A failed picture does not stop the pass. If that app is drawn below and has no file, its
        // sprite is null and the picture stays hidden.
        if (!co_await downloadImage(i)) engine::log("SelfCrossPromo: Failded to load image");
    }
    if (SplashLoadCrossPromotion || items.empty()) co_return;
    const int k = runtime().random().range(0, int(items.size()));
    randomNumberofApps = k;
    id = items[size_t(k)].Id;
    engine::SpriteHandle sprite;
    // The running game does not advertise itself: its sprite stays null, which hides the picture.
    if (id != runtime().app().identifier) sprite = SelfCrossPromoUtils::GetSprite(k);
    if (sprite) {
        if (engine::Image* image = PromoImage.get()) image->sprite = sprite;
        ShowPromoImage(true);
    } else {
        ShowPromoImage(false);
    }
    for (engine::Button* button : {PlayBtn.get(), OkBtn.get()}) {
        if (!button) {
            engine::log("SelfCrossPromo: a button of the panel is not set");
            continue;
        }
        // updateUI can run twice in one start, first for the cached descriptor and then for a
        // newer one; without the removal one press would open both store pages.
        button->onClick.removeAllListeners();
        button->onClick.addListener(OpenStorePageAction(id), {this, "opens the store page of " + id});
    }
    // This pass already comes from a fresh download, so there is nothing newer to ask for.
    if (forceReplace) co_return;
    if (!_updatesChecked) checkForUpdates();
}

engine::Routine<bool> SelfCrossPromotionHandler::downloadImage(int index) {
    if (!networkReachable()) co_return false;
    // _currentDesc may have changed since updateUI copied its items, so the index is checked
    // against the current list.
    if (!_currentDesc || index < 0 || index >= int(_currentDesc->Items.size())) co_return false;
    auto request = runtime().system<platform::HttpClient>().get(
        _currentDesc->Items[size_t(index)].IconUrl, {.timeoutSeconds = kDownloadTimeoutSeconds, .maxBytes = kMaxPictureBytes});
    co_await RequestFinished(*request);
    if (!request->succeeded()) {
        engine::log("SelfCrossPromo: WWW error: ", request->error());
        co_return false;
    }
    // LoadPNG works on files, so the picture is stored first and then judged by reading it back.
    const std::string path = SelfCrossPromoUtils::GetImagePath(index);
    if (!platform::files::writeAtomically(path, request->bytes())) co_return false;
    // A picture that cannot be shown is not kept.
    if (!SelfCrossPromoUtils::LoadPNG(path)) {
        platform::files::remove(path);
        co_return false;
    }
    co_return true;
}
