/*
 * Leaves the notice up only while no consent is stored. The constructor binds two handlers by
 * name: one opens the policy page, if the ad ids are there to supply it, and the other records the
 * consent.
 */
#include "services/privacy_panel_zor.h"

#include "platform/engine/game_object.h"
#include "platform/settings/settings.h"
#include "services/assign_ad_ids_zor.h"
#include "services/open_page.h"
#include "services/privacy_consent.h"

PrivacyPanel_ZOR::PrivacyPanel_ZOR() {
    method<&PrivacyPanel_ZOR::VisitWebsite>("VisitWebsite");
    method<&PrivacyPanel_ZOR::AcceptOurPrivacyPolicy>("AcceptOurPrivacyPolicy");
}

void PrivacyPanel_ZOR::Start() {
    if (PrivacyConsent::Given()) gameObject().setActive(false);
}

void PrivacyPanel_ZOR::VisitWebsite() {
    if (AssignAdIds_ZOR* ids = AssignAdIds_ZOR::instance) OpenPage(ids->privacypolicy, "privacy policy");
}

void PrivacyPanel_ZOR::AcceptOurPrivacyPolicy() { PrivacyConsent::Accept(); }
