#pragma once
// The promotion picture panel: the same descriptor format as the video panel, from its own
// address, with one PNG picture per promoted app cached in the data folder. Each start shows one
// random app's picture; both buttons open that app's store page. It runs only while ads are on
// (the remote "showAds") or while testing. An instance with SplashLoadCrossPromotion set only
// downloads.

#include <optional>
#include <string>

#include "crosspromo/cross_promo_descriptor.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"

class SelfCrossPromotionHandler : public engine::Cloneable<SelfCrossPromotionHandler> {
public:
    using CrossPromoDescriptor = ::CrossPromoDescriptor;
    using AppItem = CrossPromoDescriptor::AppItem;

    static constexpr const char* KEY_VERSION = CrossPromoDescriptor::KEY_VERSION;
    static constexpr const char* KEY_APPLIST = CrossPromoDescriptor::KEY_APPLIST;
    static constexpr const char* KEY_IOS = CrossPromoDescriptor::KEY_IOS;
    static constexpr const char* KEY_ANDROID = CrossPromoDescriptor::KEY_ANDROID;
    static constexpr size_t kMaxPictureBytes = size_t(2) << 20;
    static constexpr float kDownloadTimeoutSeconds = 60;

    // A descriptor download has been started in this process.
    static inline bool _updatesChecked = false;

    bool SplashLoadCrossPromotion = false;
    bool logOn = false;
    engine::Ref<engine::Image> PromoImage;
    engine::Ref<engine::Button> PlayBtn;
    engine::Ref<engine::Button> OkBtn;
    engine::Ref<engine::GameObject> PromoWindow;

    void Start() override;

    void checkForUpdates();
    engine::Routine<> DownloadJsonDescriptor();
    // `source` names the text in the log line of a refusal.
    std::optional<CrossPromoDescriptor> parseResponse(const std::string& json,
                                                      const std::string& source = "the downloaded descriptor");
    engine::Routine<> updateMoreAppsPage(std::string responseJson);
    engine::Routine<> updateUI(bool forceReplace);
    engine::Routine<bool> downloadImage(int index);

    const std::optional<CrossPromoDescriptor>& currentDescriptor() const { return _currentDesc; }
    int shownApp() const { return randomNumberofApps; }
    const std::string& shownId() const { return id; }

private:
    void ShowPromoImage(bool show);
    void Trace(std::string_view line) const;

    std::string configFileUrl;
    std::optional<CrossPromoDescriptor> _currentDesc;
    int randomNumberofApps = 0;
    std::string id;
};
