// The network as a browser sees it. A page cannot send ICMP, so the echo is timed with fetch: a
// request to ADDRESS/ over the page's own protocol (an https page may not fetch http addresses)
// that any answer (even one the page may not read) ends, its round trip taken as the ping time. Reachability is the browser's own online flag, for a configured target.
#include <arpa/inet.h>
#include <emscripten.h>

#include "platform/config/service_addresses.h"
#include "platform/network/system_network.h"

namespace platform {
namespace {

constexpr int kGiveUpMilliseconds = 3000;

// Starts a timed request; returns its number for pollFetchPing.
EM_JS(int, startFetchPing, (const char* ip, int giveUpMs), {
    var pings = Module.fetchPings = Module.fetchPings || {next: 1};
    var id = pings.next++;
    var started = performance.now();
    pings[id] = -2;  // running
    var controller = typeof AbortController !== 'undefined' ? new AbortController() : null;
    var timer = setTimeout(function() { if (controller) controller.abort(); if (pings[id] === -2) pings[id] = -1; }, giveUpMs);
    var scheme = typeof location !== 'undefined' && location.protocol === 'https:' ? 'https://' : 'http://';
    fetch(scheme + UTF8ToString(ip) + '/', {mode: 'no-cors', cache: 'no-store', signal: controller ? controller.signal : undefined})
        .then(function() { if (pings[id] === -2) pings[id] = Math.max(0, Math.round(performance.now() - started)); },
              function() { if (pings[id] === -2) pings[id] = -1; })
        .finally(function() { clearTimeout(timer); });
    return id;
});

// -2 while running, -1 failed, else the round trip in milliseconds; a finished result is forgotten.
EM_JS(int, pollFetchPing, (int id), {
    var pings = Module.fetchPings;
    var result = pings && id in pings ? pings[id] : -1;
    if (result !== -2 && pings) delete pings[id];
    return result;
});

EM_JS(int, browserOnline, (), { return typeof navigator === 'undefined' || navigator.onLine !== false ? 1 : 0; });

class FetchPing : public Ping {
public:
    explicit FetchPing(std::string ip) : Ping(std::move(ip)) {
        in_addr address{};
        if (inet_pton(AF_INET, this->ip().c_str(), &address) == 1)
            id_ = startFetchPing(this->ip().c_str(), kGiveUpMilliseconds);
        else
            done_ = true;  // only numeric IPv4 addresses are pinged
    }
    bool isDone() override {
        if (!done_) {
            const int result = pollFetchPing(id_);
            if (result != -2) time_ = result, done_ = true;
        }
        return done_;
    }
    int time() const override { return time_; }

private:
    int id_ = 0;
    int time_ = -1;
    bool done_ = false;
};

}  // namespace

NetworkReachability SystemNetwork::internetReachability() {
    if (ServiceAddresses::current().pingTarget.empty() || !browserOnline()) return NetworkReachability::NotReachable;
    return NetworkReachability::ReachableViaLocalAreaNetwork;
}

std::unique_ptr<Ping> SystemNetwork::ping(std::string_view ip) { return std::make_unique<FetchPing>(std::string(ip)); }

}  // namespace platform
