#pragma once
// The wait for a download to finish. The condition holds the request by reference: a lambda
// holding a shared_ptr copy inside a co_await expression is destroyed twice by GCC 12, which
// frees the request while it is still in use.

#include "platform/engine/routine.h"
#include "platform/network/http_client.h"

inline auto RequestFinished(const platform::HttpRequest& request) {
    return engine::WaitUntil([&request] { return request.isDone(); });
}
