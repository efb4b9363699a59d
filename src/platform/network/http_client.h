#pragma once
// HTTP(S) transfers for the frame loop, driven once per frame, so a transfer never blocks a frame
// and needs no thread: libcurl's multi interface on the desktop (curl_transfers.cpp), the
// browser's fetch in the browser (src/web/platform/fetch_transfers.cpp).
//
//   auto request = engine::Runtime::current()->system<platform::HttpClient>().get(url);
//   co_await engine::WaitUntil([request] { return request->isDone(); });
//   if (request->succeeded()) use(request->text());  else engine::log(request->error());
//
// Every transfer has a time-out (counted in the runtime's unscaled frame time, so tests step it)
// and a size cap. Only http and https addresses are accepted, also across redirects. An empty
// address fails at once and contacts nothing. A request nobody holds any more is cancelled.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/runtime.h"

namespace platform {

struct HttpOptions {
    float timeoutSeconds = 15;
    size_t maxBytes = size_t(32) << 20;
};

class HttpRequest {
public:
    const std::string& url() const { return url_; }
    bool isDone() const { return done_; }
    // Done with a 2xx status and the whole body.
    bool succeeded() const { return done_ && error_.empty(); }
    // Why the transfer failed ("" while running or after success).
    const std::string& error() const { return error_; }
    long status() const { return status_; }
    std::string_view text() const { return body_; }
    std::span<const uint8_t> bytes() const {
        return {reinterpret_cast<const uint8_t*>(body_.data()), body_.size()};
    }

    // Takes a piece of the body; false once it would pass the size cap.
    bool append(const char* data, size_t size);

private:
    friend class HttpClient;
    std::string url_;
    std::string sent_;  // request body of a POST
    std::string body_;
    std::string error_;
    HttpOptions options_;
    long status_ = 0;
    float elapsed_ = 0;
    bool done_ = false;
    bool tooLarge_ = false;
    void* transfer_ = nullptr;
    void* headers_ = nullptr;
};

class HttpClient : public engine::RuntimeSystem {
public:
    explicit HttpClient(engine::Runtime& runtime);
    ~HttpClient() override;
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    std::shared_ptr<HttpRequest> get(std::string url, HttpOptions options = {});
    std::shared_ptr<HttpRequest> post(std::string url, std::string body, std::string_view contentType,
                                      HttpOptions options = {});

    // Moves every transfer on by what is ready now and `dt` seconds of its time-out budget.
    void poll(float dt);
    void update(float dt) override;
    size_t activeCount() const { return active_.size(); }

private:
    std::shared_ptr<HttpRequest> start(std::string url, HttpOptions options, const std::string* postBody,
                                       std::string_view contentType);
    void finish(HttpRequest& request, std::string error);
    // The transport's part: starts the transfer of a checked request (false when it cannot),
    // finishes the transfers that completed since the last poll, and lets one go.
    bool begin(HttpRequest& request, const std::string* postBody, std::string_view contentType);
    void collect();
    void release(HttpRequest& request);

    engine::Runtime& runtime_;
    void* multi_ = nullptr;
    std::vector<std::shared_ptr<HttpRequest>> active_;
};

}  // namespace platform
