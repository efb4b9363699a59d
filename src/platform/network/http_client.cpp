#include "platform/network/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>

#include "platform/engine/log.h"

namespace platform {
namespace {

size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto& request = *static_cast<HttpRequest*>(user);
    const size_t n = size * count;
    return request.append(data, n) ? n : 0;
}

bool isHttpAddress(std::string_view url) {
    auto starts = [&](std::string_view prefix) {
        return url.size() > prefix.size() && std::equal(prefix.begin(), prefix.end(), url.begin(), [](char a, char b) {
                   return std::tolower(static_cast<unsigned char>(a)) == b;
               });
    };
    return starts("http://") || starts("https://");
}

std::string formatSeconds(float seconds) {
    std::string s = std::to_string(seconds);
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') s.pop_back();
    return s;
}

}  // namespace

bool HttpRequest::append(const char* data, size_t size) {
    if (body_.size() + size > options_.maxBytes) {
        tooLarge_ = true;
        return false;
    }
    body_.append(data, size);
    return true;
}

HttpClient::HttpClient(engine::Runtime& runtime) : runtime_(runtime) {
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (initialised) multi_ = curl_multi_init();
    if (!multi_) engine::log("http: the transfer library could not be started; every request will fail");
}

HttpClient::~HttpClient() {
    for (auto& request : active_) finish(*request, "cancelled");
    if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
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
    CURL* easy = multi_ ? curl_easy_init() : nullptr;
    if (!easy) {
        request->done_ = true;
        request->error_ = "the transfer could not be set up";
        return request;
    }
    request->easy_ = easy;
    curl_easy_setopt(easy, CURLOPT_URL, request->url_.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(options.maxBytes));
    // The frame-time budget decides; this only keeps a stalled process from holding a socket forever.
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, long(options.timeoutSeconds * 2000) + 5000L);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, request.get());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, request.get());
    if (postBody) {
        request->sent_ = *postBody;
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request->sent_.c_str());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request->sent_.size()));
        const std::string header = "Content-Type: " + std::string(contentType);
        request->headers_ = curl_slist_append(nullptr, header.c_str());
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, request->headers_);
    }
    curl_multi_add_handle(static_cast<CURLM*>(multi_), easy);
    active_.push_back(request);
    return request;
}

void HttpClient::update(float) { poll(runtime_.time().unscaledDeltaTime); }

void HttpClient::poll(float dt) {
    if (active_.empty()) return;
    auto* multi = static_cast<CURLM*>(multi_);
    int running = 0;
    curl_multi_perform(multi, &running);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        HttpRequest* request = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &request);
        const CURLcode result = message->data.result;
        curl_easy_getinfo(message->easy_handle, CURLINFO_RESPONSE_CODE, &request->status_);
        std::string error;
        if (request->tooLarge_ || result == CURLE_FILESIZE_EXCEEDED)
            error = "response larger than " + std::to_string(request->options_.maxBytes) + " bytes";
        else if (result != CURLE_OK)
            error = curl_easy_strerror(result);
        else if (request->status_ < 200 || request->status_ > 299)
            error = "HTTP status " + std::to_string(request->status_);
        finish(*request, std::move(error));
    }
    for (auto& request : active_) {
        if (request->done_) continue;
        request->elapsed_ += dt;
        if (request.use_count() == 1)
            finish(*request, "cancelled");
        else if (request->elapsed_ > request->options_.timeoutSeconds)
            finish(*request, "timed out after " + formatSeconds(request->options_.timeoutSeconds) + " s");
    }
    std::erase_if(active_, [](const std::shared_ptr<HttpRequest>& r) { return r->done_; });
}

void HttpClient::finish(HttpRequest& request, std::string error) {
    if (request.easy_) {
        curl_multi_remove_handle(static_cast<CURLM*>(multi_), static_cast<CURL*>(request.easy_));
        curl_easy_cleanup(static_cast<CURL*>(request.easy_));
        request.easy_ = nullptr;
    }
    if (request.headers_) curl_slist_free_all(static_cast<curl_slist*>(request.headers_));
    request.headers_ = nullptr;
    request.error_ = std::move(error);
    if (!request.error_.empty()) request.body_.clear();
    request.done_ = true;
}

}  // namespace platform
