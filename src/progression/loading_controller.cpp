/*
 * Drives the loading bar from Update and starts the gameplay scene once it is nearly full, without
 * waiting for the consent. The consent buttons run beside it: each shows the runner and slider,
 * and PrivacyConsent::Accept records the answer.
 */
#include "progression/loading_controller.h"

#include "platform/config/service_addresses.h"
#include "platform/engine/log.h"
#include "platform/engine/runtime.h"
#include "progression/open_address.h"
#include "progression/panel_tools.h"
#include "progression/stored_keys.h"
#include "services/privacy_consent.h"

LoadingController::LoadingController() {
    method<&LoadingController::CallStart>("CallStart");
    // CallStart looks this method up by the same text, so the two strings must stay equal.
    method<&LoadingController::CallRun>("CallRun");
    method<&LoadingController::SiteLink>("SiteLink");
    method<&LoadingController::PrivcyAccepted>("PrivcyAccepted");
}

void LoadingController::OnEnable() {
    if (StoredInt(StoredKeys::Tutorial) == 0) StoreInt(StoredKeys::TutorialStep, 0);
}

// At 0.07 per second an empty bar passes 0.9 after about 13 seconds. The colour follows the fill
// amount read back from the image, while the load test uses the computed value.
void LoadingController::Update() {
    if (!imgProgress) return;
    const float fill = imgProgress->fillAmount() + runtime().time().deltaTime * kFillRate;
    imgProgress->setFillAmount(fill);
    imgProgress->color = engine::Color::lerp(colorStart, colorEnd, imgProgress->fillAmount());
    if (fill > 0.9f && !isLoading) {
        // The bar stays above 0.9 on later frames, so this flag limits the load to one request.
        isLoading = true;
        if (!runtime().scenes().loadScene(kGameplayScene)) engine::log("Could not load the scene ", kGameplayScene);
    }
}

void LoadingController::CallStart() { invoke("CallRun", 0.01f); }

void LoadingController::CallRun() { ShowRunner(); }

void LoadingController::ShowRunner() {
    ShowObject(MyPlayer, true, "running unicorn");
    ShowObject(Slideer, true, "loading slider");
}

void LoadingController::PrivcyAccepted() {
    ShowRunner();
    PrivacyConsent::Accept();
    CallRun();
}

// The runner and slider appear whether or not the page opens; only the consent depends on it.
void LoadingController::SiteLink() {
    ShowRunner();
    // Reading the policy accepts it; a policy that cannot be shown (no address) is not accepted.
    if (OpenPage(AddressOr(privacyPageAddress, platform::ServiceAddresses::current().privacyPolicy),
                 "privacy-policy page"))
        PrivacyConsent::Accept();
    CallRun();
}
