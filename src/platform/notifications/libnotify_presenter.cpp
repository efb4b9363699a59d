/*
 * Turns a LocalNotification into a desktop pop-up through a libnotify found at run time, so the
 * program needs no link to it. makeSystemNotificationPresenter opens the library, looks up seven
 * entry points and starts it once; a failure in any of these steps returns an empty presenter.
 * Otherwise it returns a lambda that, for each notification, resolves both icons to file
 * addresses, then creates, shows and releases one notification object.
 */
#include "platform/notifications/libnotify_presenter.h"

#include <dlfcn.h>

#include <filesystem>

#include "platform/engine/log.h"

namespace platform {
namespace {

// Mirrors the layout of GLib's public GError, whose headers are not included here. The library
// fills it in, so field order and types must stay as they are.
struct GError {
    unsigned domain;
    int code;
    char* message;
};

struct Libnotify {
    int (*init)(const char*) = nullptr;
    void* (*create)(const char*, const char*, const char*) = nullptr;
    void (*setHint)(void*, const char*, void*) = nullptr;
    void* (*variantString)(const char*) = nullptr;
    int (*show)(void*, GError**) = nullptr;
    void (*unref)(void*) = nullptr;
    void (*freeError)(GError*) = nullptr;
};

template <class Function>
void bind(void* library, Function& function, const char* name) {
    // dlsym gives null for an unknown name; the caller tests all pointers together after the last
    // lookup.
    function = reinterpret_cast<Function>(dlsym(library, name));
}

}  // namespace

std::string notificationIconUri(const std::string& iconsFolder, const std::string& name) {
    if (name.empty() || iconsFolder.empty()) return {};
    std::error_code error;
    // Made absolute because a file address has no working directory to resolve a relative folder
    // against.
    const auto file = std::filesystem::absolute(std::filesystem::path(iconsFolder) / (name + ".png"), error);
    if (error || !std::filesystem::is_regular_file(file, error)) {
        engine::log("notifications: no icon \"", name, "\" in ", iconsFolder);
        return {};
    }
    return "file://" + file.string();
}

Notifications::Presenter makeSystemNotificationPresenter(const std::string& appName, const std::string& iconsFolder) {
    void* library = dlopen("libnotify.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        engine::log("notifications: libnotify is not available; notifications are logged only");
        return {};
    }
    Libnotify api;
    bind(library, api.init, "notify_init");
    bind(library, api.create, "notify_notification_new");
    bind(library, api.setHint, "notify_notification_set_hint");
    bind(library, api.variantString, "g_variant_new_string");
    bind(library, api.show, "notify_notification_show");
    bind(library, api.unref, "g_object_unref");
    bind(library, api.freeError, "g_error_free");
    // The null checks come first, so init is called only once every pointer has been found.
    if (!api.init || !api.create || !api.setHint || !api.variantString || !api.show || !api.unref || !api.freeError ||
        !api.init(appName.c_str())) {
        engine::log("notifications: libnotify could not be started; notifications are logged only");
        return {};
    }
    // Captures by value, since api and iconsFolder are gone or may change by the time the
    // presenter runs. The library stays open for the same reason: the copied pointers lead into
    // it.
    return [api, iconsFolder](const LocalNotification& n) {
        // The small icon names the sender beside the game's name; the large one is the picture.
        const std::string icon = notificationIconUri(iconsFolder, n.smallIcon);
        const std::string picture = notificationIconUri(iconsFolder, n.largeIcon);
        void* notification = api.create(n.title.c_str(), n.text.c_str(), icon.empty() ? nullptr : icon.c_str());
        if (!notification) return false;
        // The new variant carries a floating reference that the hint call takes over, so it needs
        // no unref here.
        if (!picture.empty()) api.setHint(notification, "image-path", api.variantString(picture.c_str()));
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
