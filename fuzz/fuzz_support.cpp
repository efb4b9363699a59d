/*
 * Keeps fuzz inputs on disk in a folder named by the process id, so that targets running side by
 * side do not overwrite each other's files.
 */
#include "fuzz_support.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/engine/log.h"

namespace fuzz {

const std::string& scratchFolder() {
    static const std::string folder = [] {
        engine::setLogToStderr(false);
        const auto path = std::filesystem::temp_directory_path() / ("unicorn-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(path);
        return path.string();
    }();
    return folder;
}

std::string writeScratch(const std::string& name, std::string_view bytes) {
    const std::string path = scratchFolder() + "/" + name;
    // The temporary stream closes at the end of this statement, so the file is written out before
    // the caller gets its path.
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
    return path;
}

}  // namespace fuzz
