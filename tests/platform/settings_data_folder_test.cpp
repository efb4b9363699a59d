/*
 * Checks where the data folder is placed by default and how it is created. The default depends on
 * environment variables, which the tests replace through a scope guard, while folders are made on
 * disk inside a temporary one. Failure shows as an empty path together with a log line.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "platform/data_folder.h"
#include "platform/engine/log.h"
#include "settings_temp_folder.h"

namespace {

// Sets an environment variable for one scope and puts the old value back afterwards.
class ScopedEnv {
public:
    // A null value removes the variable, so tests can tell unset from empty. Only the pointer to
    // the name is kept, so the name must outlive the guard, as a string literal does.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copied into a string because the pointer from getenv() may become invalid once the
        // variable is changed.
        if (const char* old = std::getenv(name)) old_ = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(DataFolder, DefaultFollowsXdgDataHomeElseHome) {
    ScopedEnv home("HOME", "/home/player");
    {
        ScopedEnv xdg("XDG_DATA_HOME", "/data/xdg");
        EXPECT_EQ(platform::defaultDataFolder(), "/data/xdg/unicorn-run");
    }
    // Unset, empty and relative values all lead to the folder under HOME. The cast gives the
    // braced list a single element type, which a bare nullptr would prevent.
    for (const char* ignored : {static_cast<const char*>(nullptr), "", "relative/path"}) {
        ScopedEnv xdg("XDG_DATA_HOME", ignored);
        EXPECT_EQ(platform::defaultDataFolder(), "/home/player/.local/share/unicorn-run");
    }
}

TEST(DataFolder, ChosenFolderIsCreatedWhenMissing) {
    TempFolder temp;
    const std::string chosen = temp.file("a/b/unicorn-run");
    EXPECT_EQ(platform::prepareDataFolder(chosen), chosen);
    EXPECT_TRUE(std::filesystem::is_directory(chosen));
    EXPECT_EQ(platform::prepareDataFolder(chosen), chosen);  // already there
    EXPECT_EQ(platform::settingsFilePath(chosen), chosen + "/settings.sqlite");

    // Steers the default folder into the temporary one, so that the call without an argument
    // creates nothing in the real home.
    ScopedEnv xdg("XDG_DATA_HOME", temp.path().c_str());
    EXPECT_EQ(platform::prepareDataFolder(), temp.file("unicorn-run"));
    EXPECT_TRUE(std::filesystem::is_directory(temp.file("unicorn-run")));
}

TEST(DataFolder, AFileInTheWayIsReported) {
    TempFolder temp;
    TempFolder::write(temp.file("blocked"), "x");
    engine::LogCapture log;
    EXPECT_EQ(platform::prepareDataFolder(temp.file("blocked")), "");
    EXPECT_TRUE(log.contains("cannot be created"));
    EXPECT_EQ(TempFolder::read(temp.file("blocked")), "x");
}

}  // namespace
