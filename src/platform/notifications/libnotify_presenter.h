#pragma once
// Shows notifications through the desktop's notification service. libnotify is loaded when the
// presenter is made; without it (or without a notification service) make() returns an empty
// presenter and notifications are only logged.

#include <string>

#include "platform/notifications/notifications.h"

namespace platform {

Notifications::Presenter makeLibnotifyPresenter(const std::string& appName);

}  // namespace platform
