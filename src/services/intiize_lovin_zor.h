#pragma once
// The Applovin adapter: starts the network and turns its event strings into the replies the
// requesters wait for.

#include <string>

#include "platform/engine/component.h"

class IntiizeLovin_ZOR : public engine::Cloneable<IntiizeLovin_ZOR> {
public:
    void Start() override;
    void onAppLovinEventReceived(const std::string& ev);

private:
    static bool IsRewardApproval(const std::string& ev);
};
