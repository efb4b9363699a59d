/*
 * Launches the opener program as a child process without waiting for it, and keeps its pid until
 * it can be reaped.
 */
#include "platform/device/system_opener.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstring>

#include "platform/engine/log.h"

extern char** environ;

namespace platform {

SystemOpener::~SystemOpener() { reap(); }

void SystemOpener::reap() {
    // waitpid with WNOHANG gives 0 while the child runs. A pid (ended) or -1 (no such child) drops
    // the entry; children still running are left alone.
    std::erase_if(running_, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

pid_t SystemOpener::open(const std::string& target) {
    reap();
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    for (int fd : {0, 1, 2})
        posix_spawn_file_actions_addopen(&files, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
    // argv needs writable characters, hence the local copies.
    std::string program = program_;
    std::string argument = target;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = -1;
    const int error = posix_spawnp(&pid, program.c_str(), &files, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&files);
    // posix_spawnp returns its error code instead of setting errno.
    if (error != 0) {
        engine::log("Device: could not start ", program_, " (", std::strerror(error), ")");
        return -1;
    }
    running_.push_back(pid);
    return pid;
}

}  // namespace platform
