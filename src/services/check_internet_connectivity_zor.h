#pragma once
// Makes sure the device really reaches the internet before an ad request: pings the configured
// target and judges the answer by its time and a waiting budget. One check at a time.

#include <functional>
#include <string>

#include "platform/engine/component.h"
#include "platform/network/network.h"

class CheckInternetConnectivity_ZOR : public engine::Cloneable<CheckInternetConnectivity_ZOR> {
public:
    // The verdict and the finished ping (whose time the caller may read).
    using Callback = std::function<void(bool, platform::Ping&)>;

    // The first copy created; later copies do not replace it.
    static inline CheckInternetConnectivity_ZOR* _instance = nullptr;

    float timeOut = 1;    // limit of the waiting budget
    float tempTime = 0;   // budget used by the running check
    bool busy = false;    // a check is running

    ~CheckInternetConnectivity_ZOR() override;
    void Awake() override;

    // Drops the request (the callback is never called) while a check is running.
    void CheckInternetConnection(Callback callback);
    // Pings any address; neither tests nor sets busy.
    void CheckPing(std::string ip, Callback callback);
    engine::Routine<> StartPing(std::string ip, Callback callback);
    void PingFinished(platform::Ping& ping, const Callback& callback);
};
