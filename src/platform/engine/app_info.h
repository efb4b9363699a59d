#pragma once
// Facts about the app and its screen that the game asks of its platform.

#include <string>

namespace engine {

enum class SleepTimeout { SystemSetting, NeverSleep };

struct AppInfo {
    std::string identifier = "com.unicornrun.game";
    std::string name = "Unicorn Run";  // what the desktop shows as the sender of the game's notifications
    std::string platform = "desktop";
    bool isDevelopment = false;
    bool hasKeyboard = true;  // false on a touch-only device (a phone's browser): what the game says names no keys
    SleepTimeout sleepTimeout = SleepTimeout::SystemSetting;
    std::string persistentDataPath;  // the data folder; set by the program at start
};

struct ScreenInfo {
    int width = 1280;
    int height = 720;
    float dpi = 96;
};

}  // namespace engine
