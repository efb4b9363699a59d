// unicorn-run: the game's program.

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/data_folder.h"
#include "platform/engine/log.h"
#include "platform/engine/runtime.h"
#include "platform/settings/sqlite_settings.h"
#include "smoke_demo.h"

namespace {
constexpr const char* kUsage = "usage: unicorn-run [--seconds N] [--data-dir DIR]";

struct Options {
    float seconds = 4;
    std::string dataDir;
};

// Parses the command line; false (after a one-line error) on anything it does not know.
bool parse(int argc, char** argv, Options& out) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--help") {
            engine::log(kUsage);
            std::exit(0);
        } else if (arg == "--seconds" && hasValue) {
            char* end = nullptr;
            out.seconds = std::strtof(argv[++i], &end);
            if (!end || *end || !(out.seconds > 0)) {
                engine::log("--seconds needs a positive number, got '", argv[i], "'");
                return false;
            }
        } else if (arg == "--data-dir" && hasValue) {
            out.dataDir = argv[++i];
        } else {
            engine::log("unknown option or missing value: '", arg, "' (", kUsage, ")");
            return false;
        }
    }
    return true;
}
}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) return 2;

    engine::Runtime runtime;
    platform::SqliteSettings store;
    const std::string folder = platform::prepareDataFolder(options.dataDir);
    if (!folder.empty()) {
        runtime.app().persistentDataPath = folder;
        engine::openLogFile(folder + "/unicorn-run.log");
        store.open(platform::settingsFilePath(folder));
        store.attach(runtime);
        platform::Settings::setCurrent(&store);
    }
    const int rc = runSmokeDemo(runtime, options.seconds);
    runtime.quit();
    return rc;
}
