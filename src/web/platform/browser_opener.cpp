// Opening an address in the browser: a new tab for http and https addresses (the page keeps no
// hold on it); nothing else can be opened from a page.
#include <emscripten.h>

#include "platform/device/system_opener.h"
#include "platform/engine/log.h"

namespace platform {
namespace {

EM_JS(int, openInNewTab, (const char* address), {
    var url = UTF8ToString(address);
    var scheme = url.slice(0, url.indexOf(':') + 1).toLowerCase();
    if (scheme !== 'http:' && scheme !== 'https:') return 0;
    window.open(url, '_blank', 'noopener,noreferrer');
    return 1;
});

}  // namespace

SystemOpener::~SystemOpener() = default;

void SystemOpener::reap() {}

pid_t SystemOpener::open(const std::string& target) {
    if (!openInNewTab(target.c_str())) {
        engine::log("A page opens only http and https addresses; not opened: ", target);
        return -1;
    }
    return 1;
}

}  // namespace platform
