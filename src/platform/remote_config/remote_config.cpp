/*
 * Holds a flat map of typed values that is replaced as a whole by apply(), whether the text comes
 * from the kept copy, a fetch or a direct caller. The constructor applies the kept copy first, so
 * lookups have values before any request. fetch() only starts a request; update() polls it,
 * applies a successful answer and then writes it to disk. Every failure along the way leaves the
 * current map as it was.
 */
#include "platform/remote_config/remote_config.h"

#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/config/service_addresses.h"
#include "platform/engine/log.h"
#include "platform/files/data_files.h"
#include "platform/network/http_client.h"

namespace platform {
namespace {

// Writes beside the target and renames, so a crash never leaves half a file.
bool writeWhole(const std::string& path, std::string_view text) {
    // Placed in the target's own folder so that the rename stays on one file system, where it can
    // replace the old file in one step.
    const std::string temporary = path + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        // Leaving early keeps the previous target untouched; on success the block closes the
        // stream before the rename.
        if (!out.write(text.data(), std::streamsize(text.size()))) return false;
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    return !error;
}

}  // namespace

RemoteConfig::RemoteConfig(engine::Runtime& runtime) : runtime_(runtime) {
    const std::string path = cachePath();
    if (path.empty()) return;
    // The kept copy is held to the same limit as an answer from the network.
    std::string problem;
    const auto text = files::readKept(path, kMaxBytes, problem);
    if (!text) {
        if (!problem.empty()) engine::log("remote configuration: the kept copy ", path, " ", problem, "; fallbacks in use");
        return;
    }
    if (!apply(*text)) engine::log("remote configuration: the kept copy ", path, " is unusable; fallbacks in use");
}

RemoteConfig::~RemoteConfig() = default;

std::string RemoteConfig::cachePath() const {
    const std::string& folder = runtime_.app().persistentDataPath;
    return folder.empty() ? std::string() : (std::filesystem::path(folder) / "remote_config.json").string();
}

void RemoteConfig::fetch() {
    // One request at a time: a second call while one is pending is dropped, not queued.
    if (request_) return;
    const std::string& address = ServiceAddresses::current().remoteConfig;
    if (address.empty()) {
        // An empty map stands for having no kept copy, so the log names what lookups will really
        // return.
        engine::log("remote configuration: no address set; ", values_.empty() ? "fallbacks" : "the kept copy",
                    " in use");
        return;
    }
    request_ = runtime_.system<HttpClient>().get(address, {kTimeoutSeconds, kMaxBytes});
}

void RemoteConfig::update(float) {
    if (!request_ || !request_->isDone()) return;
    // Moving the request out empties request_ before any of the returns below, so fetching() turns
    // false and a later fetch() can start whatever the outcome.
    auto request = std::move(request_);
    if (!request->succeeded()) {
        engine::log("remote configuration unreachable (", request->error(), "); ",
                    values_.empty() ? "fallbacks" : "the kept copy", " in use");
        return;
    }
    // Written only after apply() accepts it, so a malformed answer never replaces the last good
    // copy. The text is kept as received, including entries apply() skipped.
    if (!apply(request->text())) return;
    const std::string path = cachePath();
    if (!path.empty() && !writeWhole(path, request->text()))
        engine::log("remote configuration: could not keep a copy at ", path);
}

// Fails only when the text is not a JSON object. Single values of an unsupported kind are logged
// and skipped, and the call still returns true.
bool RemoteConfig::apply(std::string_view json) {
    const auto parsed = nlohmann::json::parse(json, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        engine::log("remote configuration: the answer is not a JSON object; ignored");
        return false;
    }
    // Filled apart from values_ and moved in at the end. Keys missing from the new text therefore
    // disappear instead of lingering from the old one, and an empty object clears everything.
    std::unordered_map<std::string, Value> values;
    for (auto& [key, value] : parsed.items()) {
        if (value.is_boolean()) {
            values[key] = value.get<bool>();
        } else if (value.is_number_integer() && value.get<int64_t>() >= std::numeric_limits<int>::min() &&
                   value.get<int64_t>() <= std::numeric_limits<int>::max()) {
            values[key] = int(value.get<int64_t>());
        } else if (value.is_string()) {
            values[key] = value.get<std::string>();
        } else {
            // Reached by fractions such as 1.5, by null, arrays and nested objects, and by
            // integers such as 3000000000, which is above the 2147483647 a 32-bit int can hold.
            engine::log("remote configuration: \"", key, "\" is not an integer, a string or a boolean; ignored");
        }
    }
    values_ = std::move(values);
    return true;
}

// The pointer leads into values_ and holds only until the next successful apply(). The key is
// copied because this map's default hash takes a std::string.
const RemoteConfig::Value* RemoteConfig::find(std::string_view key) const {
    auto it = values_.find(std::string(key));
    return it == values_.end() ? nullptr : &it->second;
}

// No conversion between kinds: a stored string "5" read as an int gives the fallback, as do
// getString and getBool on a mismatch.
int RemoteConfig::getInt(std::string_view key, int fallback) const {
    const Value* v = find(key);
    return v && std::holds_alternative<int>(*v) ? std::get<int>(*v) : fallback;
}

std::string RemoteConfig::getString(std::string_view key, std::string_view fallback) const {
    const Value* v = find(key);
    return v && std::holds_alternative<std::string>(*v) ? std::get<std::string>(*v) : std::string(fallback);
}

bool RemoteConfig::getBool(std::string_view key, bool fallback) const {
    const Value* v = find(key);
    return v && std::holds_alternative<bool>(*v) ? std::get<bool>(*v) : fallback;
}

// True for a value of any kind, so a typed read of the same key may still return its fallback.
bool RemoteConfig::hasKey(std::string_view key) const { return find(key) != nullptr; }

}  // namespace platform
