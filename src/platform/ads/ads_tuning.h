#pragma once
// How the simulated ad networks behave, per network: the share of loads that fill, how long a
// load takes and how long a shown ad runs. Read from assets/ads.json:
//   { "enabled": true, "seed": 7,
//     "networks": { "Admob": { "fill_rate": 0.9, "load_latency": 1.5, "interstitial_length": 5,
//                              "rewarded_length": 15, "reward_amount": 1, "reward_currency": "Reward" },
//                   "Unity": { ... }, "Applovin": { ... } } }

#include <cstdint>
#include <string>

namespace platform::ads {

enum class AdNetwork { Admob = 0, Unity = 1, Applovin = 2 };
const char* networkName(AdNetwork network);

struct NetworkTuning {
    float fillRate = 1;            // 0..1
    float loadLatency = 1;         // seconds from a load request to its answer
    float interstitialLength = 5;  // seconds an interstitial stays on screen
    float rewardedLength = 15;     // seconds a rewarded video runs before it pays
    int rewardAmount = 1;
    std::string rewardCurrency = "Reward";
};

struct AdsTuning {
    bool enabled = true;  // false (--ads off): no load ever fills
    uint32_t seed = 1;
    NetworkTuning networks[3];

    NetworkTuning& operator[](AdNetwork n) { return networks[int(n)]; }
    const NetworkTuning& operator[](AdNetwork n) const { return networks[int(n)]; }

    static constexpr size_t kMaxFileBytes = 64 * 1024;
    // Reads a tuning file. A missing or malformed file, or a bad value, is logged and the
    // built-in values are kept for what could not be read.
    static AdsTuning load(const std::string& path);
};

}  // namespace platform::ads
