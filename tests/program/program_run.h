#pragma once
// Runs the real program as a player starts it, in a process of its own, and collects its exit
// code, its output and its error stream.

#include <string>
#include <vector>

namespace program_test {

struct ProgramRun {
    int exitCode = -1;    // -1 when it did not exit by itself
    int signal = 0;       // the signal that ended it, if one did
    std::string out;
    std::string err;
};

// Runs the program with `args` and waits for it to end.
ProgramRun runProgram(const std::vector<std::string>& args);

// Starts the program with `args`, lets it run `killAfterSeconds` of wall time and kills it with
// SIGKILL (or returns earlier if it ends first).
ProgramRun runAndKill(const std::vector<std::string>& args, double killAfterSeconds);

// A fresh empty folder under the temporary folder, removed by the destructor.
struct ScratchDir {
    explicit ScratchDir(const std::string& name);
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    std::string path;
};

// Lines of `text` that contain `fragment`.
int countLines(const std::string& text, const std::string& fragment);

}  // namespace program_test

namespace program_test {

// A small tmpfs mounted at a fresh folder, for a real full disk or a real read-only folder. Needs
// the right to mount (root in a container); `mounted` is false without it and tests skip.
struct SmallDisk {
    SmallDisk(const std::string& name, int kilobytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    // Fills what is left with a file `filler` (the disk is then full); removes it again.
    void fill();
    void unfill();
    bool remountReadOnly();
    bool mounted = false;
    std::string path;
};

}  // namespace program_test
