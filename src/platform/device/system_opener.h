#pragma once
// Starts the desktop's opener (xdg-open) on one address or path: the program is run directly with
// that single argument, never through a shell, with its output discarded. Finished openers are
// reaped on the next call and when the opener goes away.

#include <string>
#include <sys/types.h>
#include <vector>

namespace platform {

class SystemOpener {
public:
    explicit SystemOpener(std::string program = "xdg-open") : program_(std::move(program)) {}
    ~SystemOpener();
    SystemOpener(const SystemOpener&) = delete;
    SystemOpener& operator=(const SystemOpener&) = delete;

    // The started process, or -1 (with a log line) when it could not be started.
    pid_t open(const std::string& target);
    const std::string& program() const { return program_; }

private:
    void reap();

    std::string program_;
    std::vector<pid_t> running_;
};

}  // namespace platform
