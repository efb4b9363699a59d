#pragma once
// The folder where the game keeps its stored settings, its log and its saved files.

#include <string>
#include <string_view>

namespace platform {

// $XDG_DATA_HOME/unicorn-run when XDG_DATA_HOME names an absolute folder, else
// ~/.local/share/unicorn-run.
std::string defaultDataFolder();

// The folder to use: `chosen` (from the command line or the program's configuration) when not
// empty, else the default. It is created when missing; on failure the log says why and the
// returned path is empty.
std::string prepareDataFolder(std::string_view chosen = {});

// The stored-settings database inside a data folder.
std::string settingsFilePath(std::string_view dataFolder);

}  // namespace platform
