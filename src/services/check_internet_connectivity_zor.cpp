/*
 * Runs a ping as a coroutine and hands the verdict to a callback. CheckInternetConnection guards
 * the start, StartPing polls until an answer or the end of the budget, and PingFinished resets the
 * state and reports.
 */
#include "services/check_internet_connectivity_zor.h"

#include <cmath>

#include "platform/config/service_addresses.h"
#include "platform/engine/log.h"
#include "platform/engine/runtime.h"

CheckInternetConnectivity_ZOR::~CheckInternetConnectivity_ZOR() {
    if (_instance == this) _instance = nullptr;
}

void CheckInternetConnectivity_ZOR::Awake() {
    if (!_instance) _instance = this;
}

void CheckInternetConnectivity_ZOR::CheckInternetConnection(Callback callback) {
    if (busy) return;
    // Tested before busy is set, because only PingFinished clears busy again.
    if (!gameObject().activeInHierarchy()) {
        engine::log("CheckInternetConnectivity_ZOR: inactive, the check is not started");
        return;
    }
    busy = true;
    startCoroutine(StartPing(platform::ServiceAddresses::current().pingTarget, std::move(callback)));
}

void CheckInternetConnectivity_ZOR::CheckPing(std::string ip, Callback callback) {
    startCoroutine(StartPing(std::move(ip), std::move(callback)));
}

engine::Routine<> CheckInternetConnectivity_ZOR::StartPing(std::string ip, Callback callback) {
    std::unique_ptr<platform::Ping> ping = platform::Network::current().ping(ip);
    while (!ping->isDone() && tempTime < timeOut) {
        // Adds one frame's time per pass, not the 0.05 seconds waited: with 0.02 second frames a
        // budget of 1 lasts about 50 passes.
        tempTime += runtime().time().deltaTime;
        co_await engine::WaitForSeconds(0.05f);
    }
    PingFinished(*ping, callback);
}

void CheckInternetConnectivity_ZOR::PingFinished(platform::Ping& ping, const Callback& callback) {
    // Read before the reset, which comes before the callback so that the callback can start
    // another check. Times from 0 to 119 pass; 120 or a negative time fails.
    const float used = tempTime;
    busy = false;
    tempTime = 0;
    const bool verdict = used < timeOut && ping.time() >= 0 && ping.time() <= 119;
    if (callback) callback(verdict, ping);
}
