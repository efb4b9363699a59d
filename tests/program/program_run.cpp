/*
 * Starts the program as a child, drains its two output streams through pipes until both close,
 * then reaps it for the exit code or signal. Both public run functions share that loop and differ
 * only in the time limit, where 0 means none. Folder names carry the process id, so test processes
 * running side by side stay apart, but two live objects of one type and name in one process would
 * share a folder.
 */
#include "program/program_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <sstream>

namespace program_test {
namespace {

ProgramRun run(const std::vector<std::string>& args, double killAfterSeconds) {
    ProgramRun result;
    int out[2], err[2];
    if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) return result;
    const pid_t child = fork();
    if (child == 0) {
        // dup2's copies do not carry close-on-exec, so 1 and 2 survive execv while the pipes' own
        // descriptors close.
        dup2(out[1], 1);
        dup2(err[1], 2);
        std::vector<char*> argv;
        std::string program = UNICORN_PROGRAM;
        argv.push_back(program.data());
        std::vector<std::string> copy = args;
        for (auto& a : copy) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        // _exit skips the exit handlers and buffered output that the child copied from the test
        // process.
        _exit(127);
    }
    // While the parent held a write end, read would never report the end of the stream.
    close(out[1]);
    close(err[1]);
    const auto start = std::chrono::steady_clock::now();
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    std::string* sinks[2] = {&result.out, &result.err};
    bool killed = false;
    for (int open = 2; open > 0;) {
        int waitMs = -1;
        if (killAfterSeconds > 0 && !killed) {
            const double left =
                killAfterSeconds - std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            if (left <= 0) {
                kill(child, SIGKILL);
                killed = true;
            } else {
                // Rounded up: 0.0004 s left gives 1 ms, where 0 would make poll return at once and
                // spin.
                waitMs = int(left * 1000) + 1;
            }
        }
        if (poll(fds, 2, waitMs) < 0) break;
        for (int i = 0; i < 2; ++i) {
            // A hang-up also leads to read, which returns what is left in the pipe before it
            // returns 0.
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buffer[4096];
            const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                sinks[i]->append(buffer, size_t(n));
            } else {
                close(fds[i].fd);
                // poll ignores entries with a negative descriptor.
                fds[i].fd = -1;
                --open;
            }
        }
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
    return result;
}

}  // namespace

ProgramRun runProgram(const std::vector<std::string>& args) { return run(args, 0); }

ProgramRun runAndKill(const std::vector<std::string>& args, double killAfterSeconds) {
    return run(args, killAfterSeconds);
}

ScratchDir::ScratchDir(const std::string& name)
    : path((std::filesystem::temp_directory_path() / ("unicorn-" + name + "-" + std::to_string(getpid()))).string()) {
    // Clears what an earlier process with the same id may have left.
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
}

ScratchDir::~ScratchDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

int countLines(const std::string& text, const std::string& fragment) {
    std::istringstream in(text);
    int n = 0;
    for (std::string line; std::getline(in, line);) n += line.find(fragment) != std::string::npos;
    return n;
}

SmallDisk::SmallDisk(const std::string& name, int kilobytes)
    : path((std::filesystem::temp_directory_path() / ("unicorn-disk-" + name + "-" + std::to_string(getpid()))).string()) {
    std::filesystem::create_directories(path);
    const std::string options = "size=" + std::to_string(kilobytes) + "k";
    mounted = ::mount("tmpfs", path.c_str(), "tmpfs", 0, options.c_str()) == 0;
}

SmallDisk::~SmallDisk() {
    // The unmount comes before the removal, and detaching works even while files there are open.
    if (mounted) ::umount2(path.c_str(), MNT_DETACH);
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

// Call it only when `mounted` is true: otherwise path is a plain folder and the loop would fill
// the disk beneath it.
void SmallDisk::fill() {
    const int fd = ::open((path + "/filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const std::string block(4096, 'f');
    while (fd >= 0 && ::write(fd, block.data(), block.size()) > 0) {
    }
    if (fd >= 0) ::close(fd);
}

void SmallDisk::unfill() { std::filesystem::remove(path + "/filler"); }

bool SmallDisk::remountReadOnly() {
    return ::mount("tmpfs", path.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

}  // namespace program_test
