/*
 * Checks requests, hands them to the transport and follows them until they end. A request that
 * fails its checks is returned already done and never enters active_. For the others, poll first
 * collects completed transfers, then applies cancellation and time-outs, and finally drops what is
 * done. Transfers that were started end in finish.
 */
#include "platform/network/http_client.h"

#include <algorithm>
#include <cctype>

#include "platform/engine/log.h"

namespace platform {
namespace {

bool isHttpAddress(std::string_view url) {
    auto starts = [&](std::string_view prefix) {
        return url.size() > prefix.size() && std::equal(prefix.begin(), prefix.end(), url.begin(), [](char a, char b) {
                   return std::tolower(static_cast<unsigned char>(a)) == b;
               });
    };
    return starts("http://") || starts("https://");
}

std::string formatSeconds(float seconds) {
    // 15 becomes "15.000000", then "15.", then "15"; 2.5 becomes "2.5". The point stops the
    // trimming before it reaches zeros of the whole part.
    std::string s = std::to_string(seconds);
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') s.pop_back();
    return s;
}

}  // namespace

bool HttpRequest::append(const char* data, size_t size) {
    // A piece that does not fit is dropped whole: with a cap of 10 and 8 bytes held, 3 more are
    // refused.
    if (body_.size() + size > options_.maxBytes) {
        tooLarge_ = true;
        return false;
    }
    body_.append(data, size);
    return true;
}

std::shared_ptr<HttpRequest> HttpClient::get(std::string url, HttpOptions options) {
    return start(std::move(url), options, nullptr, {});
}

std::shared_ptr<HttpRequest> HttpClient::post(std::string url, std::string body, std::string_view contentType,
                                              HttpOptions options) {
    return start(std::move(url), options, &body, contentType);
}

std::shared_ptr<HttpRequest> HttpClient::start(std::string url, HttpOptions options, const std::string* postBody,
                                               std::string_view contentType) {
    auto request = std::make_shared<HttpRequest>();
    request->url_ = std::move(url);
    request->options_ = options;
    if (request->url_.empty()) {
        request->done_ = true;
        request->error_ = "no address set";
        return request;
    }
    if (!isHttpAddress(request->url_)) {
        request->done_ = true;
        request->error_ = "not an http or https address: " + request->url_;
        engine::log("http: refused ", request->error_);
        return request;
    }
    if (!begin(*request, postBody, contentType)) {
        request->done_ = true;
        request->error_ = "the transfer could not be set up";
        return request;
    }
    active_.push_back(request);
    return request;
}

void HttpClient::update(float) { poll(runtime_.time().unscaledDeltaTime); }

void HttpClient::poll(float dt) {
    if (active_.empty()) return;
    // Collecting first lets a transfer that completed by this frame succeed even if `dt` would
    // take it past its time-out.
    collect();
    for (auto& request : active_) {
        if (request->done_) continue;
        request->elapsed_ += dt;
        // A count of one means only active_ still holds the request, so nobody can read the
        // result.
        if (request.use_count() == 1)
            finish(*request, "cancelled");
        else if (request->elapsed_ > request->options_.timeoutSeconds)
            finish(*request, "timed out after " + formatSeconds(request->options_.timeoutSeconds) + " s");
    }
    // Removal waits until here because erasing inside the loop would invalidate its iteration.
    std::erase_if(active_, [](const std::shared_ptr<HttpRequest>& r) { return r->done_; });
}

void HttpClient::finish(HttpRequest& request, std::string error) {
    // The transport lets go first, so it cannot write to the request any more.
    release(request);
    request.error_ = std::move(error);
    // A failed request shows no partial body.
    if (!request.error_.empty()) request.body_.clear();
    request.done_ = true;
}

}  // namespace platform
