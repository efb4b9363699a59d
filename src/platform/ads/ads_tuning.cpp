/*
 * Reads the simulated networks' settings from a JSON file over a set of built-in defaults. load()
 * starts from a default AdsTuning and overwrites just the fields that pass their checks, so a
 * caller gets usable settings whatever the file holds. The names from networkName() double as the
 * keys under "networks", so changing one changes the file format too.
 */
#include "platform/ads/ads_tuning.h"

#include <nlohmann/json.hpp>

#include "platform/engine/log.h"
#include "platform/files/data_files.h"

namespace platform::ads {

const char* networkName(AdNetwork network) {
    switch (network) {
        case AdNetwork::Admob: return "Admob";
        case AdNetwork::Unity: return "Unity";
        case AdNetwork::Applovin: return "Applovin";
    }
    return "?";
}

namespace {

// Both bounds are allowed values. A fill_rate of 1.2 against 0 to 1 is logged and the former value
// stays; a missing key is passed over without a message.
void readNumber(const nlohmann::json& j, const char* key, float& out, float low, float high, const std::string& where) {
    if (!j.contains(key)) return;
    // The type is tested first because get<double>() throws on a string or an object.
    if (!j[key].is_number() || j[key].get<double>() < low || j[key].get<double>() > high) {
        engine::log("ads: ", where, ".", key, " must be a number from ", low, " to ", high, "; kept ", out);
        return;
    }
    out = j[key].get<float>();
}

}  // namespace

AdsTuning AdsTuning::load(const std::string& path) {
    AdsTuning tuning;
    std::string problem;
    // An empty `problem` with no text means the file is not there; otherwise it holds the reason
    // for the log.
    const auto text = files::readKept(path, kMaxFileBytes, problem);
    if (!text) {
        engine::log("ads: the tuning file ", path, " ", problem.empty() ? "is missing" : problem, "; built-in values used");
        return tuning;
    }
    // With exceptions turned off, a syntax error yields a discarded value, which the next test
    // catches.
    const auto json = nlohmann::json::parse(*text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        engine::log("ads: ", path, " is not a JSON object; built-in values used");
        return tuning;
    }
    if (json.contains("enabled") && json["enabled"].is_boolean()) tuning.enabled = json["enabled"].get<bool>();
    // A negative or fractional seed is passed over and the default kept.
    if (json.contains("seed") && json["seed"].is_number_unsigned()) tuning.seed = json["seed"].get<uint32_t>();
    // A missing "networks" becomes an empty object. One of another type, such as an array, comes
    // through as it is, which is why the loop tests is_object().
    const auto networks = json.value("networks", nlohmann::json::object());
    for (AdNetwork n : {AdNetwork::Admob, AdNetwork::Unity, AdNetwork::Applovin}) {
        if (!networks.is_object() || !networks.contains(networkName(n))) continue;
        const auto& j = networks[networkName(n)];
        if (!j.is_object()) {
            engine::log("ads: ", networkName(n), " in ", path, " is not an object; built-in values used");
            continue;
        }
        NetworkTuning& t = tuning[n];
        const std::string where = networkName(n);
        readNumber(j, "fill_rate", t.fillRate, 0, 1, where);
        readNumber(j, "load_latency", t.loadLatency, 0, 600, where);
        readNumber(j, "interstitial_length", t.interstitialLength, 0, 600, where);
        readNumber(j, "rewarded_length", t.rewardedLength, 0, 600, where);
        if (j.contains("reward_amount") && j["reward_amount"].is_number_integer())
            t.rewardAmount = j["reward_amount"].get<int>();
        if (j.contains("reward_currency")) {
            // The currency is joined into Applovin's reward event with '|' between the fields, so
            // a '|' inside it would split the event wrongly.
            if (j["reward_currency"].is_string() &&
                j["reward_currency"].get<std::string>().find('|') == std::string::npos)
                t.rewardCurrency = j["reward_currency"].get<std::string>();
            else
                engine::log("ads: ", where, ".reward_currency must be a string without '|'; kept ", t.rewardCurrency);
        }
    }
    return tuning;
}

}  // namespace platform::ads
