#pragma once
// The promotion of the maker's other apps with short videos.
//
// The instance on the loading screen (SplashLoadCrossPromotion set) loads: it reads the cached
// descriptor, downloads a newer one when the connectivity check answers fast, and downloads each
// promoted app's video into the data folder. The results are the process-wide lists imagesList
// and videoLinks.
//
// Instances in the menus show: first the maker's account video with a button to the maker's
// games, then, once videos are known, a random promoted app's video with its title and a frame of
// it as icon, changing every 30 seconds; the button opens the store page of the app on show.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "crosspromo/cross_promo_descriptor.h"
#include "crosspromo/gif_images_list.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"
#include "platform/engine/render/gif_frames.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/slider.h"
#include "platform/engine/ui/text.h"
#include "platform/network/network.h"
#include "platform/video/video_player.h"

class GifCrossPromotionHandler_ZOR : public engine::Cloneable<GifCrossPromotionHandler_ZOR> {
public:
    using CrossPromoDescriptor = ::CrossPromoDescriptor;
    using AppItem = CrossPromoDescriptor::AppItem;

    // A video larger than this is refused, and the kept videos together take at most
    // kMaxCacheBytes of the data folder.
    static constexpr size_t kMaxVideoBytes = size_t(8) << 20;
    static constexpr uint64_t kMaxCacheBytes = uint64_t(40) << 20;
    static constexpr float kDownloadTimeoutSeconds = 60;
    // A connectivity ping at least this slow (milliseconds) keeps the cached descriptor.
    static constexpr int kFastPingMilliseconds = 70;

    static inline std::vector<GifImagesList> imagesList;
    static inline std::vector<std::string> videoLinks;
    static inline bool isLooding = false;

    bool SplashLoadCrossPromotion = false;
    bool logOn = false;
    std::string persistancePath;
    // Room the kept videos may take in the data folder.
    uint64_t MaxCacheBytes = kMaxCacheBytes;

    engine::Ref<engine::GameObject> PromoImage;
    engine::Ref<engine::Button> PlayBtn;
    engine::Ref<engine::Image> iconSprite;
    engine::Ref<engine::Text> gameName;
    engine::Ref<engine::Text> accountNameText;
    engine::Ref<platform::VideoPlayer> videoPlayer;
    engine::Ref<engine::GameObject> GameLogo;
    engine::Ref<engine::GameObject> LoadingGif;
    engine::Ref<engine::Slider> splashSlider;
    std::string SceneName;

    GifCrossPromotionHandler_ZOR();
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

    // Loading side.
    void MakingThreadToLoadImages();
    void StartUpdateGifFiles();
    void LoadGifImagesInList();
    void loadConfig();
    void checkForUpdates();
    void AfterCheckInternet(bool connection, const platform::Ping& ping);
    engine::Routine<> DownloadJsonDescriptor();
    // `source` names the text in the log line of a refusal.
    std::optional<CrossPromoDescriptor> parseResponse(const std::string& json,
                                                      const std::string& source = "the downloaded descriptor");
    engine::Routine<> updateNativeAds(std::string responseJson);
    engine::Routine<> LoadImages(bool forceReplace);
    // The file opens as a video and has a first frame.
    static bool playable(const std::string& path);
    engine::Routine<bool> downloadImage(int index);

    // Panel side.
    engine::Routine<> updateUI(bool forceReplace);
    void PlayMoreGamesVideo();
    std::function<void()> getBtnAction(const std::string& id);
    std::function<void()> getBtnMoreGame();
    void LoadGifImage(const std::string& imagePath, const std::string& bundleId);

    const std::optional<CrossPromoDescriptor>& currentDescriptor() const { return _currentDesc; }
    int shownApp() const { return randomNumberofApps; }
    const std::string& shownId() const { return id; }
    const std::vector<engine::GifFrame>& gifFrames() const { return m_uniGifImage; }
    bool gifLoading() const { return m_mutex; }

private:
    void RunTaskAsync();
    void UseCachedDescriptor();
    engine::Routine<> AskConnectivity();
    engine::Routine<> ViewGifCoroutine(std::string imagePath, std::string bundleId);
    engine::Routine<> Rotation();
    // Shows an app (video, icon, title); false when its video cannot be played.
    engine::Routine<bool> ShowPromotedVideo(std::string path, std::string title);
    // Drops an app whose video cannot be played from the lists, and its file from the data folder.
    void LeaveOut(const std::string& path);
    void SetButtonAction(std::function<void()> action, std::string what);
    void Trace(std::string_view line) const;

    std::optional<CrossPromoDescriptor> _currentDesc;
    int randomNumberofApps = 0;
    std::string id;
    std::vector<engine::GifFrame> m_uniGifImage;
    bool m_mutex = false;
    bool panelStarted_ = false;
    std::function<void()> moreGamesAction_;
};
