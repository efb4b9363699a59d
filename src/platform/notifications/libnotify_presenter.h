#pragma once
// Shows notifications through the desktop's notification service, sent in the game's name with
// its icons: a notification's small icon is the sender's icon, its large icon the picture beside
// the text, each the PNG of that name in the icons folder. libnotify is loaded when the presenter
// is made; without it (or without a notification service) the presenter is empty and
// notifications are only logged.

#include <string>

#include "platform/notifications/notifications.h"

namespace platform {

Notifications::Presenter makeSystemNotificationPresenter(const std::string& appName, const std::string& iconsFolder);

// The file address of the icon `name` (`name`.png in `iconsFolder`), or "" with a log line when
// there is no such file.
std::string notificationIconUri(const std::string& iconsFolder, const std::string& name);

}  // namespace platform
