// The browser's transfers: each request is one fetch (emscripten's fetch API over the browser's
// XMLHttpRequest), polled once per frame. The browser follows redirects, decompresses bodies and
// applies its cross-origin rules (a server the game talks to must allow the page's origin).
#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/engine/log.h"
#include "platform/network/http_client.h"

namespace platform {
namespace {

constexpr unsigned short kDone = 4;  // the XMLHttpRequest state of a finished transfer

// A transfer given up while the browser still runs it (time-out, cancel) stays open until the
// browser finishes it: closing it earlier would let the browser write into freed memory.
std::vector<emscripten_fetch_t*>& givenUp() {
    static std::vector<emscripten_fetch_t*> transfers;
    return transfers;
}

void closeFinishedGivenUp() {
    std::erase_if(givenUp(), [](emscripten_fetch_t* f) {
        if (f->readyState != kDone) return false;
        emscripten_fetch_close(f);
        return true;
    });
}

}  // namespace

HttpClient::HttpClient(engine::Runtime& runtime) : runtime_(runtime) {}

HttpClient::~HttpClient() {
    for (auto& request : active_) finish(*request, "cancelled");
}

bool HttpClient::begin(HttpRequest& request, const std::string* postBody, std::string_view contentType) {
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    // Straight to the network: without REPLACE emscripten first looks in a cache of its own and,
    // on a miss, marks the transfer done with status 404 before it starts the real request.
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_REPLACE;
    const char* headers[] = {"Content-Type", nullptr, nullptr};
    std::string type(contentType);
    if (postBody) {
        std::strcpy(attr.requestMethod, "POST");
        request.sent_ = *postBody;
        attr.requestData = request.sent_.data();
        attr.requestDataSize = request.sent_.size();
        headers[1] = type.c_str();
        attr.requestHeaders = headers;
    } else {
        std::strcpy(attr.requestMethod, "GET");
    }
    emscripten_fetch_t* transfer = emscripten_fetch(&attr, request.url_.c_str());
    if (!transfer) return false;
    request.transfer_ = transfer;
    return true;
}

void HttpClient::collect() {
    closeFinishedGivenUp();
    for (auto& request : active_) {
        auto* transfer = static_cast<emscripten_fetch_t*>(request->transfer_);
        if (request->done_ || !transfer || transfer->readyState != kDone) continue;
        request->status_ = transfer->status;
        std::string error;
        if (request->status_ == 0)
            error = "the browser could not reach the address (network error or refused by its cross-origin rules)";
        else if (request->status_ < 200 || request->status_ > 299)
            error = "HTTP status " + std::to_string(request->status_);
        else if (!request->append(transfer->data, size_t(transfer->numBytes)))
            error = "response larger than " + std::to_string(request->options_.maxBytes) + " bytes";
        finish(*request, std::move(error));
    }
}

void HttpClient::release(HttpRequest& request) {
    auto* transfer = static_cast<emscripten_fetch_t*>(request.transfer_);
    request.transfer_ = nullptr;
    if (!transfer) return;
    if (transfer->readyState == kDone)
        emscripten_fetch_close(transfer);
    else
        givenUp().push_back(transfer);
}

}  // namespace platform
