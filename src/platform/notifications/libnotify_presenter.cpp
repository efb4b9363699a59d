#include "platform/notifications/libnotify_presenter.h"

#include <dlfcn.h>

#include "platform/engine/log.h"

namespace platform {
namespace {

struct GError {
    unsigned domain;
    int code;
    char* message;
};

struct Libnotify {
    int (*init)(const char*) = nullptr;
    void* (*create)(const char*, const char*, const char*) = nullptr;
    int (*show)(void*, GError**) = nullptr;
    void (*unref)(void*) = nullptr;
    void (*freeError)(GError*) = nullptr;
};

}  // namespace

Notifications::Presenter makeLibnotifyPresenter(const std::string& appName) {
    void* library = dlopen("libnotify.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        engine::log("notifications: libnotify is not available; notifications are logged only");
        return {};
    }
    Libnotify api;
    api.init = reinterpret_cast<int (*)(const char*)>(dlsym(library, "notify_init"));
    api.create =
        reinterpret_cast<void* (*)(const char*, const char*, const char*)>(dlsym(library, "notify_notification_new"));
    api.show = reinterpret_cast<int (*)(void*, GError**)>(dlsym(library, "notify_notification_show"));
    api.unref = reinterpret_cast<void (*)(void*)>(dlsym(library, "g_object_unref"));
    api.freeError = reinterpret_cast<void (*)(GError*)>(dlsym(library, "g_error_free"));
    if (!api.init || !api.create || !api.show || !api.unref || !api.freeError || !api.init(appName.c_str())) {
        engine::log("notifications: libnotify could not be started; notifications are logged only");
        return {};
    }
    return [api](const LocalNotification& n) {
        void* notification = api.create(n.title.c_str(), n.text.c_str(), nullptr);
        if (!notification) return false;
        GError* error = nullptr;
        const bool shown = api.show(notification, &error);
        if (error) {
            engine::log("notifications: the desktop refused \"", n.title, "\" (", error->message ? error->message : "",
                        ")");
            api.freeError(error);
        }
        api.unref(notification);
        return shown;
    };
}

}  // namespace platform
