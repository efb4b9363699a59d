#include "services/privacy_panel_zor.h"

#include "platform/engine/game_object.h"
#include "platform/settings/settings.h"
#include "services/assign_ad_ids_zor.h"
#include "services/open_page.h"

PrivacyPanel_ZOR::PrivacyPanel_ZOR() {
    method<&PrivacyPanel_ZOR::VisitWebsite>("VisitWebsite");
    method<&PrivacyPanel_ZOR::AcceptOurPrivacyPolicy>("AcceptOurPrivacyPolicy");
}

void PrivacyPanel_ZOR::Start() {
    if (platform::Settings::current().getInt("PrivacyPolicy", 0) == 1) gameObject().setActive(false);
}

void PrivacyPanel_ZOR::VisitWebsite() {
    if (AssignAdIds_ZOR* ids = AssignAdIds_ZOR::instance) OpenPage(ids->privacypolicy, "privacy policy");
}

void PrivacyPanel_ZOR::AcceptOurPrivacyPolicy() { platform::Settings::current().setInt("PrivacyPolicy", 1); }
