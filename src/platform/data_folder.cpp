/*
 * Works out where stored data lives and makes sure the folder exists. prepareDataFolder falls back
 * to defaultDataFolder when no folder is chosen, and its result is meant for settingsFilePath once
 * found not to be empty.
 */
#include "platform/data_folder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/engine/log.h"

namespace platform {
namespace {

constexpr const char* kFolderName = "unicorn-run";

// An empty HOME counts as unset; the last resort is the working directory.
std::string homeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* user = getpwuid(getuid()); user && user->pw_dir) return user->pw_dir;
    return ".";
}

}  // namespace

std::string defaultDataFolder() {
    // Only an absolute XDG_DATA_HOME counts; a relative one is ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/')
        return (std::filesystem::path(xdg) / kFolderName).string();
    return (std::filesystem::path(homeFolder()) / ".local" / "share" / kFolderName).string();
}

std::string prepareDataFolder(std::string_view chosen) {
    std::string folder = chosen.empty() ? defaultDataFolder() : std::string(chosen);
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // ec is reused, so the log gives the reason of whichever call failed.
    if (ec || !std::filesystem::is_directory(folder, ec)) {
        engine::log("Data folder ", folder, " cannot be created: ", ec ? ec.message() : "a file is in the way");
        // Callers must test for this: settingsFilePath on an empty folder names a file in the
        // working directory.
        return {};
    }
    return folder;
}

std::string settingsFilePath(std::string_view dataFolder) {
    return (std::filesystem::path(dataFolder) / "settings.sqlite").string();
}

}  // namespace platform
