#pragma once
// The privacy notice: hidden for good once accepted.

#include "platform/engine/component.h"

class PrivacyPanel_ZOR : public engine::Cloneable<PrivacyPanel_ZOR> {
public:
    PrivacyPanel_ZOR();
    void Start() override;
    void VisitWebsite();
    void AcceptOurPrivacyPolicy();
};
