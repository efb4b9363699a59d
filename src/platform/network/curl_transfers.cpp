// The desktop's transfers: libcurl's multi interface, driven once per frame.
#include <curl/curl.h>

#include "platform/engine/log.h"
#include "platform/network/http_client.h"

namespace platform {
namespace {

// libcurl aborts a transfer when the callback returns a different count than it was given. append
// has set tooLarge_ by then, which lets collect name the real reason.
size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto& request = *static_cast<HttpRequest*>(user);
    const size_t n = size * count;
    return request.append(data, n) ? n : 0;
}

}  // namespace

HttpClient::HttpClient(engine::Runtime& runtime) : runtime_(runtime) {
    // The static makes the global start-up run once per process, and later clients reuse its
    // result.
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (initialised) multi_ = curl_multi_init();
    if (!multi_) engine::log("http: the transfer library could not be started; every request will fail");
}

HttpClient::~HttpClient() {
    // This must come before the multi handle is cleaned up, because release still detaches each
    // transfer from it. Callers still holding a request then see it done, with the error
    // "cancelled".
    for (auto& request : active_) finish(*request, "cancelled");
    if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

// Returns false when there is no multi handle, so no request becomes active and poll never reaches
// collect without one. libcurl's own time limit is far looser than the request's: the default 15
// seconds gives 35,000 ms.
bool HttpClient::begin(HttpRequest& request, const std::string* postBody, std::string_view contentType) {
    CURL* easy = multi_ ? curl_easy_init() : nullptr;
    if (!easy) return false;
    request.transfer_ = easy;
    curl_easy_setopt(easy, CURLOPT_URL, request.url_.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    // This stops a response whose announced size is too large; append enforces the cap on the
    // bytes that really arrive.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(request.options_.maxBytes));
    // The frame-time budget decides; this only keeps a stalled process from holding a socket forever.
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, long(request.options_.timeoutSeconds * 2000) + 5000L);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &request);
    // collect gets from a finished handle back to its request through this pointer.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, &request);
    if (postBody) {
        // libcurl does not copy POSTFIELDS, so the body is kept in the request, which outlives the
        // transfer.
        request.sent_ = *postBody;
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.sent_.c_str());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.sent_.size()));
        const std::string header = "Content-Type: " + std::string(contentType);
        // libcurl only refers to this list, so it must last until release frees it.
        request.headers_ = curl_slist_append(nullptr, header.c_str());
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, request.headers_);
    }
    curl_multi_add_handle(static_cast<CURLM*>(multi_), easy);
    return true;
}

void HttpClient::collect() {
    auto* multi = static_cast<CURLM*>(multi_);
    int running = 0;
    curl_multi_perform(multi, &running);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        HttpRequest* request = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &request);
        // The message stops being valid once finish removes the handle, so everything needed from
        // it is read before that.
        const CURLcode result = message->data.result;
        curl_easy_getinfo(message->easy_handle, CURLINFO_RESPONSE_CODE, &request->status_);
        std::string error;
        // Size is tested first, since a body refused by onBody otherwise shows up as a plain write
        // error. A completed transfer with status 404 fails as "HTTP status 404".
        if (request->tooLarge_ || result == CURLE_FILESIZE_EXCEEDED)
            error = "response larger than " + std::to_string(request->options_.maxBytes) + " bytes";
        else if (result != CURLE_OK)
            error = curl_easy_strerror(result);
        else if (request->status_ < 200 || request->status_ > 299)
            error = "HTTP status " + std::to_string(request->status_);
        finish(*request, std::move(error));
    }
}

void HttpClient::release(HttpRequest& request) {
    if (request.transfer_) {
        // A handle has to leave the multi handle before it is cleaned up, and the header list goes
        // last because the transfer refers to it. The cleared pointers make a second call do
        // nothing.
        curl_multi_remove_handle(static_cast<CURLM*>(multi_), static_cast<CURL*>(request.transfer_));
        curl_easy_cleanup(static_cast<CURL*>(request.transfer_));
        request.transfer_ = nullptr;
    }
    if (request.headers_) curl_slist_free_all(static_cast<curl_slist*>(request.headers_));
    request.headers_ = nullptr;
}

}  // namespace platform
