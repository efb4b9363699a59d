// Which ad networks game code reaches: those the program set, else the simulated networks of
// the current runtime.

#include "platform/ads/admob.h"
#include "platform/ads/applovin.h"
#include "platform/ads/simulated_ads.h"
#include "platform/ads/unity_ads.h"

namespace platform::ads {
namespace {

UnityAds* g_unity = nullptr;
Admob* g_admob = nullptr;
AppLovin* g_applovin = nullptr;

SimulatedAds& simulated() {
    if (engine::Runtime* runtime = engine::Runtime::current()) return SimulatedAds::of(*runtime);
    static SimulatedAds offline;
    return offline;
}

}  // namespace

UnityAds& UnityAds::current() { return g_unity ? *g_unity : simulated().unity(); }
void UnityAds::setCurrent(UnityAds* network) { g_unity = network; }
Admob& Admob::current() { return g_admob ? *g_admob : simulated().admob(); }
void Admob::setCurrent(Admob* network) { g_admob = network; }
AppLovin& AppLovin::current() { return g_applovin ? *g_applovin : simulated().applovin(); }
void AppLovin::setCurrent(AppLovin* network) { g_applovin = network; }

}  // namespace platform::ads
