/*
 * Turns each event into a line of JSON, logs it, appends it to the spool if there is a data
 * folder, then posts the same line if an endpoint is set. The spool is written before the request
 * is made, so the outcome of a post has no bearing on it. Requests wait in posts_ until an update
 * finds them done, logs those that failed and drops them without a retry.
 */
#include "platform/analytics/analytics.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/clock/clock.h"
#include "platform/config/service_addresses.h"
#include "platform/engine/log.h"
#include "platform/network/http_client.h"

namespace platform {

Analytics::~Analytics() = default;

std::string Analytics::spoolPath() const {
    const std::string& folder = runtime_.app().persistentDataPath;
    return folder.empty() ? std::string() : (std::filesystem::path(folder) / "analytics.jsonl").string();
}

void Analytics::customEvent(const std::string& name, const Parameters& parameters) {
    nlohmann::json event = {{"event", name}, {"parameters", parameters}, {"utc_ticks", Clock::current().utcTicksNow()}};
    // The replace handler turns invalid UTF-8 into U+FFFD, where the default would throw. Line
    // breaks inside strings come out escaped, so an event stays on one line.
    const std::string line = event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    engine::log("analytics: ", line);
    if (const std::string path = spoolPath(); !path.empty()) {
        std::ofstream out(path, std::ios::app | std::ios::binary);
        if (!(out << line << '\n')) engine::log("analytics: could not append to ", path);
    }
    const std::string& endpoint = ServiceAddresses::current().analytics;
    if (!endpoint.empty())
        posts_.push_back(
            runtime_.system<HttpClient>().post(endpoint, line, "application/json", {kTimeoutSeconds, 64 * 1024}));
}

void Analytics::update(float) {
    std::erase_if(posts_, [](const std::shared_ptr<HttpRequest>& post) {
        if (!post->isDone()) return false;
        if (!post->succeeded()) engine::log("analytics: posting to ", post->url(), " failed (", post->error(), ")");
        return true;
    });
}

}  // namespace platform
