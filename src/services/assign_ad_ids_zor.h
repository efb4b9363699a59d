#pragma once
// The one persistent holder of the monetisation settings: ad unit identifiers and network keys,
// banner settings, each screen's network sequence number, the interstitial counters and the page
// addresses the menus and promotion panels open.
//
// At start-up it takes the values an earlier start mirrored from the remote configuration into
// stored settings; three seconds later it mirrors a newer remote configuration (UpdateAdIds).

#include <string>

#include "platform/ads/ad_position.h"
#include "platform/clock/date_time.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "services/ads_caller_zor.h"
#include "services/adspref.h"

class AssignAdIds_ZOR : public engine::Cloneable<AssignAdIds_ZOR> {
public:
    enum class BannerType { Simple_Banner = 1, Smart_Banner = 2 };
    enum class ShowBannerEnum { hideBanner = 0, showBanner = 1 };

    // The live holder (the last one created); null while none exists.
    static inline AssignAdIds_ZOR* instance = nullptr;
    // Activations of interstitial callers since start-up.
    static inline int adsCounter = 0;
    // The Applovin key in effect until the app closes.
    static inline std::string _lovinid;

    bool TestingInEditor = false;
    engine::Ref<AdsCaller_ZOR> adCaller;
    std::string admobBanner;
    std::string admobInterstial;
    std::string admobRewarded;
    std::string accountName;
    std::string videoClipAccount;  // path of the video of the maker's other games
    std::string accountIcon;       // path of the icon shown with it
    platform::ads::AdPosition adsPosition = platform::ads::AdPosition::Bottom;
    BannerType bannerType = BannerType::Simple_Banner;
    ShowBannerEnum showBanner = ShowBannerEnum::showBanner;
    bool CB_Promotion = false;
    bool wantToSkipFirstAd = false;
    std::string unityId;
    std::string LovinID;
    std::string moreGames;
    std::string privacypolicy;
    std::string rates_us;
    std::string loadingScreenLink;
    std::string gifAdsDropboxLink;
    std::string textToShare;
    std::string pushNotificationTitle;
    std::string pushNotificationDescription;
    int pause_ads_sequence = 0;
    int menu_ads_sequence = 0;
    int gameEnd_ads_sequence = 0;
    int selection_ads_sequence = 0;
    int rewarded_ads_sequence = 0;
    int interAdsCounter = 1;
    int videoAdsCounter = 1;
    platform::DateTime oldDate;
    platform::DateTime currentDate;

    ~AssignAdIds_ZOR() override;
    void Awake() override;

    // Banner operations on the Admob adapter's single banner view.
    void ShowBanner();
    void HideBanner();
    void DestoryBanner();
    void RequestBanner();

    void CallInterstitialAd(Adspref adspref, bool oneToOne);
    // The remote mirror, once per start-up.
    void UpdateAdIds();
    engine::Routine<> CallForUpdateAdIds();

    void SendAnalytics(const std::string& eventName, const std::string& callingFrom, const std::string& anyValue);
    void SendAnalytics(const std::string& eventName);
    void SetupNotificationForAMonth();
    void SendRetentionAnalytics();

private:
    void StartUp();
    void TakeConfiguredAddresses();
};
