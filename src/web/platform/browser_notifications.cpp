// Notifications in the browser: the Notification API, once the player has granted its permission.
// Permission is asked for the first time a notification is due; while it is not granted a due
// notification is only logged (the schedule logs every one anyway).
#include <emscripten.h>

#include "platform/engine/log.h"
#include "platform/notifications/libnotify_presenter.h"

namespace {

// 1 shown, 0 not permitted (yet), -1 no Notification API in this browser.
EM_JS(int, showBrowserNotification, (const char* title, const char* text, const char* icon), {
    if (typeof Notification === 'undefined') return -1;
    if (Notification.permission === 'granted') {
        try {
            new Notification(UTF8ToString(title), {body: UTF8ToString(text), icon: UTF8ToString(icon)});
            return 1;
        } catch (e) {
            return 0;  // some browsers allow notifications only from a service worker
        }
    }
    if (Notification.permission === 'default') Notification.requestPermission().catch(function() {});
    return 0;
});

}  // namespace

namespace platform {

std::string notificationIconUri(const std::string&, const std::string&) { return "icons/unicorn-run-256.png"; }

Notifications::Presenter makeSystemNotificationPresenter(const std::string&, const std::string& iconsFolder) {
    return [iconsFolder](const LocalNotification& n) {
        const int shown = showBrowserNotification(n.title.c_str(), n.text.c_str(),
                                                  notificationIconUri(iconsFolder, n.smallIcon).c_str());
        if (shown < 0) engine::log("notifications: this browser has none; \"", n.title, "\" is only logged");
        if (shown == 0) engine::log("notifications: not permitted by the player; \"", n.title, "\" is only logged");
        return shown > 0;
    };
}

}  // namespace platform
