/*
 * Loads promotion videos and plays them, one class filling both roles. On the loader, control runs
 * from loadConfig through the ping check, DownloadJsonDescriptor and updateNativeAds to
 * LoadImages, each step starting or awaiting the next as a coroutine. LoadImages fills the static
 * lists imagesList and videoLinks in step, so one index serves both. Panels poll those lists in
 * updateUI, with isLooding telling them whether waiting still makes sense, and then stay in
 * Rotation. Videos are filed by their position in the descriptor, which ties the files on disk to
 * the descriptor version they came with.
 */
#include "crosspromo/gif_cross_promotion_handler_zor.h"

#include <algorithm>

#include "crosspromo/gif_cross_promotion_utils_zor.h"
#include "crosspromo/self_cross_promo_utils.h"
#include "crosspromo/request_wait.h"
#include "crosspromo/store_page.h"
#include "platform/engine/log.h"
#include "platform/engine/runtime.h"
#include "platform/engine/ui/raw_image.h"
#include "platform/files/data_files.h"
#include "platform/network/http_client.h"
#include "platform/video/video_decoder.h"
#include "progression/open_address.h"
#include "services/assign_ad_ids_zor.h"
#include "services/check_internet_connectivity_zor.h"

using Pelmo::SelfCrossPromo::GifCrossPromotionUtils_ZOR;

namespace {

// Also the pause before a panel shows its first content.
constexpr float kPanelCheckSeconds = 0.2f;
// Serves twice in Rotation: how long one app stays on show, and how long to wait before looking
// again at empty lists.
constexpr float kTurnSeconds = 30;
// Kept short because the icon and the title of an app appear only after the player is prepared.
constexpr float kPreparedCheckSeconds = 0.05f;

bool networkReachable() { return platform::Network::current().reachable(); }

// May return null, and logs on each call that finds no instance; adIdsField turns that case into
// an empty string.
const AssignAdIds_ZOR* adIds() {
    if (!AssignAdIds_ZOR::instance) engine::log("GifCrossPromotionHandler_ZOR: no AssignAdIds_ZOR, its addresses read as empty");
    return AssignAdIds_ZOR::instance;
}

// Takes a pointer to member so that one function reads whichever string field is named. The result
// is a copy, so it stays valid if the component goes away later.
std::string adIdsField(std::string AssignAdIds_ZOR::*field) {
    const AssignAdIds_ZOR* ids = adIds();
    return ids ? ids->*field : std::string();
}

}  // namespace

// Registers four methods under string names; whatever refers to them by name depends on these
// strings, not on the C++ identifiers.
GifCrossPromotionHandler_ZOR::GifCrossPromotionHandler_ZOR() {
    method<&GifCrossPromotionHandler_ZOR::MakingThreadToLoadImages>("MakingThreadToLoadImages");
    method<&GifCrossPromotionHandler_ZOR::StartUpdateGifFiles>("StartUpdateGifFiles");
    method<&GifCrossPromotionHandler_ZOR::LoadGifImagesInList>("LoadGifImagesInList");
    method<&GifCrossPromotionHandler_ZOR::PlayMoreGamesVideo>("PlayMoreGamesVideo");
}

// Carries progress lines only; failures go straight to engine::log and so appear with logOn off as
// well.
void GifCrossPromotionHandler_ZOR::Trace(std::string_view line) const {
    if (logOn) engine::log(line);
}

void GifCrossPromotionHandler_ZOR::Start() {
    persistancePath = runtime().app().persistentDataPath;
    if (SplashLoadCrossPromotion) {
        // A slow network outlasts the loading screen: the loader goes on in the menu's scene and
        // the panels there get what it brings.
        runtime().dontDestroyOnLoad(gameObject());
        // The loader has no panel to fill, so it returns before the text and updateUI are touched.
        MakingThreadToLoadImages();
        return;
    }
    if (engine::Text* text = accountNameText.get())
        text->text = adIdsField(&AssignAdIds_ZOR::accountName);
    else
        engine::log("GifCrossPromotionHandler_ZOR: no accountNameText set");
    startCoroutine(updateUI(false));
    // Until this is set OnEnable does nothing, so an enable that comes before Start cannot start a
    // second routine beside this one.
    panelStarted_ = true;
}

// A hidden panel's routines end with it (the menu hides during a run); shown again, it goes on
// with the promoted apps once they are known, or with the account video until then.
void GifCrossPromotionHandler_ZOR::OnEnable() {
    if (!panelStarted_ || SplashLoadCrossPromotion) return;
    // With videos known the panel goes straight back to Rotation; otherwise updateUI shows the
    // account video and waits for the load.
    startCoroutine(videoLinks.empty() ? updateUI(false) : Rotation());
}

// A loader that goes away mid-load takes its downloads with it: the panels stop waiting for them.
void GifCrossPromotionHandler_ZOR::OnDestroy() {
    // The flag is shared by the whole process, so a panel that is destroyed must not end the wait
    // for a load that the loader still runs.
    if (!SplashLoadCrossPromotion || !isLooding) return;
    engine::log("Gif Ads: the loader went away before its downloads ended");
    isLooding = false;
}

// ---- Loading ----

void GifCrossPromotionHandler_ZOR::MakingThreadToLoadImages() {
    // Raised before the work starts, because with no network and no cached descriptor
    // UseCachedDescriptor lowers it again before RunTaskAsync returns. Set afterwards, it would
    // stay up and the panels would wait without end.
    isLooding = true;
    RunTaskAsync();
}

// Runs loadConfig on the calling thread; the long waits happen in the coroutines it starts. The
// try covers what is thrown before loadConfig returns, not what a coroutine throws when it is
// resumed later.
void GifCrossPromotionHandler_ZOR::RunTaskAsync() {
    try {
        loadConfig();
    } catch (...) {
        engine::logCurrentException("Gif Ads: loading the promotion");
    }
}

// The same chain as MakingThreadToLoadImages, but isLooding is not raised and an exception reaches
// the caller.
void GifCrossPromotionHandler_ZOR::StartUpdateGifFiles() { loadConfig(); }

// Works from the descriptor already held; without one LoadImages logs that and ends.
void GifCrossPromotionHandler_ZOR::LoadGifImagesInList() { startCoroutine(LoadImages(false)); }

void GifCrossPromotionHandler_ZOR::loadConfig() {
    // The public entry points can be called before Start has filled the path.
    if (persistancePath.empty()) persistancePath = runtime().app().persistentDataPath;
    const std::string kept = GifCrossPromotionUtils_ZOR::GetSettingsFilePath(persistancePath);
    // The cached descriptor is read before the network is asked: its Version is what a download is
    // compared with, and UseCachedDescriptor falls back on it. A refused file leaves _currentDesc
    // empty.
    if (const auto text = ReadKeptCrossPromoDescriptor(kept, "Gif Ads: ")) _currentDesc = parseResponse(*text, kept);
    checkForUpdates();
}

// The shared fallback for no network, no active connectivity check, a slow or failed ping, and a
// connection lost before the download. With a descriptor LoadImages lowers isLooding at its end;
// without one there is nothing to load and it is lowered here.
void GifCrossPromotionHandler_ZOR::UseCachedDescriptor() {
    if (_currentDesc)
        startCoroutine(LoadImages(false));
    else
        isLooding = false;
}

void GifCrossPromotionHandler_ZOR::checkForUpdates() {
    if (networkReachable()) {
        startCoroutine(AskConnectivity());
        return;
    }
    UseCachedDescriptor();
}

// The check takes one request at a time and drops the others without an answer, so a request
// waits for a running check to end.
engine::Routine<> GifCrossPromotionHandler_ZOR::AskConnectivity() {
    co_await engine::WaitWhile([] { return CheckInternetConnectivity_ZOR::_instance && CheckInternetConnectivity_ZOR::_instance->busy; });
    // Read again after the wait, since the instance may have gone or been replaced meanwhile.
    CheckInternetConnectivity_ZOR* check = CheckInternetConnectivity_ZOR::_instance;
    if (!check || !check->gameObject().activeInHierarchy()) {
        engine::log("Gif Ads: no active connectivity check; the cached descriptor is used");
        UseCachedDescriptor();
        co_return;
    }
    // The answer may come after this handler is destroyed. The Ref then yields null and the answer
    // is dropped, where a captured this would dangle.
    engine::Ref<GifCrossPromotionHandler_ZOR> self(this);
    check->CheckInternetConnection([self](bool connection, platform::Ping& ping) {
        if (GifCrossPromotionHandler_ZOR* handler = self.get()) handler->AfterCheckInternet(connection, ping);
    });
}

// The connection flag is ignored; the ping time alone decides. With the limit at 70, a ping of 69
// starts the download, while 70 or -1 leads to the cached descriptor.
void GifCrossPromotionHandler_ZOR::AfterCheckInternet(bool, const platform::Ping& ping) {
    // A ping that failed has no time (-1): that is no answer, not a fast one.
    if (ping.time() >= 0 && ping.time() < kFastPingMilliseconds) {
        startCoroutine(DownloadJsonDescriptor());
        return;
    }
    UseCachedDescriptor();
}

engine::Routine<> GifCrossPromotionHandler_ZOR::DownloadJsonDescriptor() {
    // Lost since the check: as with no network at the check, so the panels do not wait for ever.
    if (!networkReachable()) {
        engine::log("Gif Ads: the network went away before the descriptor download; the cached one is used");
        UseCachedDescriptor();
        co_return;
    }
    auto request = runtime().system<platform::HttpClient>().get(
        adIdsField(&AssignAdIds_ZOR::gifAdsDropboxLink),
        {.timeoutSeconds = kDownloadTimeoutSeconds, .maxBytes = CrossPromoDescriptor::kMaxBytes});
    // RequestFinished holds only a reference; the request stays alive because its owner is a local
    // of this suspended coroutine.
    co_await RequestFinished(*request);
    if (!request->succeeded()) {
        engine::log("Gif Ads: WWW error: ", request->error());
        isLooding = false;
        co_return;
    }
    Trace("Gif Ads: Descriptor downloaded");
    co_await updateNativeAds(std::string(request->text()));
}

// Leaves _currentDesc alone and returns nullopt for refused text, so the caller decides whether an
// older descriptor stays in use.
std::optional<GifCrossPromotionHandler_ZOR::CrossPromoDescriptor> GifCrossPromotionHandler_ZOR::parseResponse(
    const std::string& json, const std::string& source) {
    std::string reason;
    auto desc = ParseCrossPromoDescriptor(json, runtime().app().identifier, &reason);
    if (!desc) {
        engine::log("Gif Ads: Json parse error");
        engine::log("Gif Ads: ", source, " was refused: ", reason);
    }
    return desc;
}

// Ends in one of three ways: a refused or not newer download keeps the current descriptor, a newer
// one replaces it along with the videos, and a first one is simply stored. The text is taken by
// value because the coroutine can outlive the caller's string.
engine::Routine<> GifCrossPromotionHandler_ZOR::updateNativeAds(std::string responseJson) {
    auto desc = parseResponse(responseJson);
    if (!desc) {
        engine::log("NativeAds: Error parsing downloaded descriptor file");
        if (_currentDesc)
            co_await LoadImages(false);
        else
            isLooding = false;
        co_return;
    }
    const std::string cachePath = GifCrossPromotionUtils_ZOR::GetSettingsFilePath(persistancePath);
    if (GifCrossPromotionUtils_ZOR::ConfigFileExists(persistancePath)) {
        // Equal versions count as not new: with 5 kept and 5 downloaded, the cached list stays and
        // LoadImages(false) downloads only missing videos. If the cached file was refused,
        // _currentDesc is empty and the download wins whatever its version.
        if (_currentDesc && _currentDesc->Version >= desc->Version) {
            Trace("NativeAds: Downloaded version is not new.");
            co_await LoadImages(false);
            co_return;
        }
        // File names carry a position, not an app. If an old NativeGifAds_0.mp4 stayed and its new
        // download failed, LoadImages would list it under the title of the new first app.
        for (int i = 0; i < desc->AppsCount; ++i)
            platform::files::remove(GifCrossPromotionUtils_ZOR::GetGifImagePath(i, persistancePath));
        if (!platform::files::writeAtomically(cachePath, responseJson))
            engine::log("NativeAds: the descriptor could not be cached; it is used for this start only");
        _currentDesc = std::move(desc);
        co_await LoadImages(true);
        co_return;
    }
    // No descriptor file means no older list to clear away, so a video file already present is
    // used and not downloaded again.
    Trace("NativeAds: First time file load");
    if (!platform::files::writeAtomically(cachePath, responseJson))
        engine::log("NativeAds: the descriptor could not be cached; it is used for this start only");
    _currentDesc = std::move(desc);
    co_await LoadImages(false);
}

// The loading flag stays set until the videos are in: a panel that stopped waiting while the
// first one still downloads would give up on them.
engine::Routine<> GifCrossPromotionHandler_ZOR::LoadImages(bool forceReplace) {
    // Emptied first, then refilled one video at a time. A waiting panel can therefore start its
    // rotation with the first accepted video while the others still download.
    imagesList = {};
    videoLinks = {};
    if (!_currentDesc) {
        engine::log("NativeAds: desciptor is NULL");
        isLooding = false;
        co_return;
    }
    // On a panel the chain ends here: the descriptor may have been refreshed and cached on the
    // way, but the videos are left to the loader.
    if (!SplashLoadCrossPromotion) {
        isLooding = false;
        co_return;
    }
    // The descriptor may be replaced while a download runs; this load keeps the one it started with.
    const std::vector<AppItem> items = _currentDesc->Items;
    if (_currentDesc->Dropped > 0)
        engine::log("NativeAds: the descriptor lists ", _currentDesc->Dropped, " apps more than the ",
                    CrossPromoDescriptor::kMaxApps, " kept; they are left out");
    // Counts only the files accepted in this pass, so apps earlier in the descriptor get the room
    // first. With the default 40 MiB, five videos of 8 MiB fill it, and a sixth that is missing is
    // not requested.
    uint64_t cacheBytes = 0;
    for (int i = 0; i < int(items.size()); ++i) {
        const std::string path = GifCrossPromotionUtils_ZOR::GetGifImagePath(i, persistancePath);
        if (forceReplace || !platform::files::exists(path)) {
            if (cacheBytes >= MaxCacheBytes) {
                engine::log("NativeAds: the kept videos fill the ", MaxCacheBytes, " bytes allowed; app ", i,
                            " is not downloaded");
                continue;
            }
            // The result is not used: the test for the file right after decides, and it also
            // accepts a file that was there before a failed download.
            co_await downloadImage(i);
        }
        if (!platform::files::exists(path)) continue;
        // A file that is empty, cannot be played or does not fit the cache is not kept.
        const uint64_t size = platform::files::sizeOf(path);
        // The size is tested first, so a video that does not fit is never opened. With 36 MiB
        // kept, a 6 MiB video would make 42 and is removed, while a later one of 3 MiB still fits.
        const char* refusal = cacheBytes + size > MaxCacheBytes ? "does not fit the cache"
                              : !playable(path)                  ? "cannot be played"
                                                                 : nullptr;
        if (refusal) {
            engine::log("NativeAds: the video of app ", i, " (", path, ") ", refusal, "; removed");
            platform::files::remove(path);
            continue;
        }
        cacheBytes += size;
        // Both lists grow together and skip refused apps, so a list position is not a descriptor
        // index. If app 1 is refused, app 2 stands at position 1 with the path NativeGifAds_2.mp4.
        imagesList.push_back({items[i].Id, items[i].AppTitle, {}});
        videoLinks.push_back(path);
    }
    isLooding = false;
    engine::log("List size ", imagesList.size());
}

bool GifCrossPromotionHandler_ZOR::playable(const std::string& path) {
    platform::VideoDecoder decoder;
    return decoder.open(path) && decoder.nextFrame();
}

engine::Routine<bool> GifCrossPromotionHandler_ZOR::downloadImage(int index) {
    if (!networkReachable()) co_return false;
    // The index comes from the items LoadImages copied, while _currentDesc may have been replaced
    // since, so it is checked against the current list.
    if (!_currentDesc || index < 0 || index >= int(_currentDesc->Items.size())) {
        engine::log("NativeAds: no app ", index, " in the descriptor");
        co_return false;
    }
    auto request = runtime().system<platform::HttpClient>().get(
        _currentDesc->Items[size_t(index)].IconUrl, {.timeoutSeconds = kDownloadTimeoutSeconds, .maxBytes = kMaxVideoBytes});
    co_await RequestFinished(*request);
    if (!request->succeeded()) {
        engine::log("NativeAds: WWW error: ", request->error());
        co_return false;
    }
    // The atomic write keeps a half-written video from appearing under the final name, where
    // LoadImages would find it.
    co_return platform::files::writeAtomically(GifCrossPromotionUtils_ZOR::GetGifImagePath(index, persistancePath),
                                               request->bytes());
}

// ---- Panel ----

engine::Routine<> GifCrossPromotionHandler_ZOR::updateUI(bool) {
    co_await engine::WaitForSeconds(kPanelCheckSeconds);
    // Fills the panel at once, so it is not blank while the loader is still at work.
    PlayMoreGamesVideo();
    while (videoLinks.empty() && isLooding) co_await engine::WaitForSeconds(kPanelCheckSeconds);
    if (videoLinks.empty()) {
        // Nothing came of the load. The account video stays on screen and this routine ends;
        // OnEnable runs it again when the panel is next shown.
        if (networkReachable()) MakingThreadToLoadImages();
        co_return;
    }
    co_await Rotation();
}

// Has no exit of its own and runs until the panel's routines are stopped. Each turn draws afresh,
// so the same app may come up twice in a row.
engine::Routine<> GifCrossPromotionHandler_ZOR::Rotation() {
    for (;;) {
        if (videoLinks.empty()) {
            co_await engine::WaitForSeconds(kTurnSeconds);
            continue;
        }
        // The upper bound is exclusive: with 3 videos k is 0, 1 or 2.
        const int k = runtime().random().range(0, int(videoLinks.size()));
        // Path and app are copied because the shared lists can change while ShowPromotedVideo is
        // suspended; a reference into them could dangle.
        const std::string path = videoLinks[size_t(k)];
        const GifImagesList app = size_t(k) < imagesList.size() ? imagesList[size_t(k)] : GifImagesList{};
        // When the running game draws itself its video is not played: the promo object is hidden
        // for this turn, and the next app's ShowPromotedVideo makes it visible again.
        if (app.bundleId == runtime().app().identifier) {
            if (engine::GameObject* promo = PromoImage.get()) promo->setActive(false);
        } else if (!co_await ShowPromotedVideo(path, app.name)) {
            // The button keeps pointing at what is on screen: the damaged file is removed (the
            // next start downloads it again), its app leaves the rotation and another is drawn.
            engine::log("Gif Ads: the video of ", app.bundleId, " cannot be played; it is left out");
            LeaveOut(path);
            // With the last video gone the account video returns, and the loop then looks at the
            // lists every 30 seconds.
            if (videoLinks.empty()) PlayMoreGamesVideo();
            continue;
        }
        randomNumberofApps = k;
        id = app.bundleId;
        SetButtonAction(getBtnAction(id), "opens the store page of " + id);
        co_await engine::WaitForSeconds(kTurnSeconds);
    }
}

// The lists may have changed while the video was tried: the app is found again by its file.
void GifCrossPromotionHandler_ZOR::LeaveOut(const std::string& path) {
    platform::files::remove(path);
    const auto it = std::find(videoLinks.begin(), videoLinks.end(), path);
    if (it == videoLinks.end()) return;
    // The position is worked out before the erase, which invalidates the iterator; it is needed to
    // drop the matching entry of imagesList.
    const size_t index = size_t(it - videoLinks.begin());
    videoLinks.erase(it);
    if (index < imagesList.size()) imagesList.erase(imagesList.begin() + std::ptrdiff_t(index));
}

// Plays the app's video and, once the player is prepared, takes its first frame as the icon; then
// shows its title. Without a player the title alone changes.
engine::Routine<bool> GifCrossPromotionHandler_ZOR::ShowPromotedVideo(std::string path, std::string title) {
    if (platform::VideoPlayer* player = videoPlayer.get()) {
        player->Stop();
        player->source = platform::VideoPlayer::VideoSource::Url;
        player->url = path;
        if (engine::GameObject* promo = PromoImage.get()) promo->setActive(true);
        player->Play();
        // The player may be destroyed during the wait below, so from here on it is reached through
        // a Ref that is tested after each pause.
        engine::Ref<platform::VideoPlayer> playerRef(player);
        if (engine::GameObject* promo = PromoImage.get())
            if (auto* raw = promo->getComponent<engine::RawImage>()) raw->texture = player->targetTexture;
        while (playerRef && !playerRef->isPrepared() && !playerRef->failed())
            co_await engine::WaitForSeconds(kPreparedCheckSeconds);
        // Covers both a video that failed to prepare and a player that went away during the wait.
        if (!playerRef || !playerRef->isPrepared()) co_return false;
        const engine::TextureHandle& frame = playerRef->targetTexture;
        // The icon gets a texture of its own, apart from the one the video keeps drawing into. The
        // raw bytes are handed over as they are, so the target texture has to match this size and
        // the RGB24 layout.
        auto icon = engine::Texture2D::create(playerRef->width(), playerRef->height(), engine::TextureFormat::RGB24, false);
        icon->loadRawTextureData(frame->rawTextureData());
        icon->apply();
        if (engine::Image* image = iconSprite.get())
            image->sprite = engine::Sprite::fromTexture(icon);
        else
            engine::log("GifCrossPromotionHandler_ZOR: no iconSprite set");
    } else {
        engine::log("GifCrossPromotionHandler_ZOR: no videoPlayer set; the video of ", title, " is not played");
    }
    if (engine::Text* text = gameName.get())
        text->text = title;
    else
        engine::log("GifCrossPromotionHandler_ZOR: no gameName set");
    // Also true without a player: a component that is not set says nothing about the file, and
    // false would make Rotation delete it.
    co_return true;
}

void GifCrossPromotionHandler_ZOR::PlayMoreGamesVideo() {
    if (platform::VideoPlayer* player = videoPlayer.get()) {
        player->Stop();
        // Has to be set back each time, since ShowPromotedVideo leaves the player on Url.
        player->source = platform::VideoPlayer::VideoSource::VideoClip;
        player->clip = adIdsField(&AssignAdIds_ZOR::videoClipAccount);
        if (engine::GameObject* promo = PromoImage.get()) promo->setActive(true);
        player->Play();
        if (engine::GameObject* promo = PromoImage.get())
            if (auto* raw = promo->getComponent<engine::RawImage>()) raw->texture = player->targetTexture;
    } else {
        engine::log("GifCrossPromotionHandler_ZOR: no videoPlayer set; the account video is not played");
    }
    if (engine::Image* image = iconSprite.get()) {
        const std::string iconPath = adIdsField(&AssignAdIds_ZOR::accountIcon);
        // With no icon path the image keeps the sprite it has.
        if (!iconPath.empty())
            image->sprite = engine::Sprite::fromTexture(Pelmo::SelfCrossPromo::SelfCrossPromoUtils::LoadPNG(iconPath));
    }
    if (engine::Text* text = gameName.get()) text->text = adIdsField(&AssignAdIds_ZOR::accountName);
    // Replaces the action of the app shown before, so the button does not open a store page that
    // no longer matches the panel.
    SetButtonAction(getBtnMoreGame(), "opens the maker's other games");
}

void GifCrossPromotionHandler_ZOR::SetButtonAction(std::function<void()> action, std::string what) {
    engine::Button* button = PlayBtn.get();
    if (!button) {
        engine::log("GifCrossPromotionHandler_ZOR: no PlayBtn set");
        return;
    }
    // Without this each turn would add a listener, and after three turns one press would run three
    // actions.
    button->onClick.removeAllListeners();
    button->onClick.addListener(std::move(action), {this, std::move(what)});
}

std::function<void()> GifCrossPromotionHandler_ZOR::getBtnAction(const std::string& appId) {
    return OpenStorePageAction(appId);
}

// Built once and reused. The lambda captures nothing and reads the moreGames address when pressed,
// so a later change of that field still counts.
std::function<void()> GifCrossPromotionHandler_ZOR::getBtnMoreGame() {
    if (!moreGamesAction_)
        moreGamesAction_ = [] { OpenPage(adIdsField(&AssignAdIds_ZOR::moreGames), "maker's other games"); };
    return moreGamesAction_;
}

void GifCrossPromotionHandler_ZOR::LoadGifImage(const std::string& imagePath, const std::string& bundleId) {
    // A plain flag, not a lock: gifLoading() reports it. It is raised before the coroutine starts,
    // so the caller sees the loading state at once.
    m_mutex = true;
    startCoroutine(ViewGifCoroutine(imagePath, bundleId));
}

engine::Routine<> GifCrossPromotionHandler_ZOR::ViewGifCoroutine(std::string imagePath, std::string bundleId) {
    // Moves the read and the decoding out of the caller's frame; both then run in one go, without
    // a further pause.
    co_await engine::NextFrame{};
    const auto bytes = platform::files::read(imagePath, kMaxVideoBytes);
    if (bytes)
        m_uniGifImage = engine::decodeGif(std::span(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()));
    else
        m_uniGifImage.clear();
    if (m_uniGifImage.empty()) engine::log("Gif Ads: no GIF frames for ", bundleId, " from ", imagePath);
    m_mutex = false;
}
