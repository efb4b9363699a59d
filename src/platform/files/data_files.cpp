/*
 * Reads and replaces whole files on POSIX calls. Reading goes through readKept, which checks type
 * and size before opening and describes a refusal in `problem`; read adds the log line. Writing
 * goes to a temporary name first, and only a completely written, flushed and closed file is
 * renamed over the final path.
 */
#include "platform/files/data_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "platform/engine/log.h"

namespace platform::files {

namespace {

// One write call may take only part of the data, so the loop moves on by what was taken: of 10
// bytes with 4 written, the next call offers the remaining 6.
bool writeAll(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            // A signal interrupted the call before it wrote anything, so the same bytes are
            // offered again.
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= size_t(n);
    }
    return true;
}

}  // namespace

std::string join(std::string_view folder, std::string_view name) {
    if (folder.empty()) return std::string(name);
    std::string path(folder);
    // Both "a" and "a/" joined with "b" give "a/b".
    if (path.back() != '/') path += '/';
    path += name;
    return path;
}

bool exists(const std::string& path) {
    struct stat info {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::optional<std::string> readKept(const std::string& path, size_t maxBytes, std::string& problem) {
    problem.clear();
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        // A missing file leaves `problem` empty; that is how read tells "is missing" from a real
        // failure.
        if (errno != ENOENT) problem = std::string("cannot be read (") + std::strerror(errno) + ")";
        return std::nullopt;
    }
    if (S_ISDIR(info.st_mode)) {
        problem = "is a folder, not a file";
        return std::nullopt;
    }
    if (!S_ISREG(info.st_mode)) {
        problem = "is not a plain file";
        return std::nullopt;
    }
    if (uint64_t(info.st_size) > maxBytes) {
        problem = "is " + std::to_string(info.st_size) + " bytes, more than the " + std::to_string(maxBytes) +
                  " allowed";
        return std::nullopt;
    }
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        problem = std::string("cannot be opened (") + std::strerror(errno) + ")";
        return std::nullopt;
    }
    // Read up to one byte past the limit, in case the file grew since it was measured.
    std::string text(size_t(info.st_size), '\0');
    size_t got = std::fread(text.data(), 1, text.size(), file);
    // With a limit of 10, a file measured at 8 bytes that has since grown to 20 gives 8 here from
    // fread and 3 from this loop. It stops at 11, which is enough for the check below to refuse
    // it.
    for (int c; got < maxBytes + 1 && (c = std::fgetc(file)) != EOF; ++got) text.push_back(char(c));
    // The error flag belongs to the stream, so it has to be read before fclose.
    const bool failed = std::ferror(file);
    std::fclose(file);
    if (failed) {
        problem = "could not be read to its end";
        return std::nullopt;
    }
    if (got > maxBytes) {
        problem = "grew past the " + std::to_string(maxBytes) + " bytes allowed";
        return std::nullopt;
    }
    // If the file shrank after it was measured, fread stopped short and this cuts off the unused
    // zero bytes.
    text.resize(got);
    if (text.empty()) {
        problem = "is empty";
        return std::nullopt;
    }
    return text;
}

std::optional<std::string> read(const std::string& path, size_t maxBytes) {
    std::string problem;
    auto text = readKept(path, maxBytes, problem);
    if (!text) engine::log("files: ", path, " ", problem.empty() ? "is missing" : problem, "; not read");
    return text;
}

uint64_t sizeOf(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) ? uint64_t(info.st_size) : 0;
}

// Staying in the same folder keeps both names on one file system, which rename needs.
std::string temporaryPathFor(const std::string& path) { return path + ".part"; }

bool writeAtomically(const std::string& path, std::span<const uint8_t> bytes) {
    const std::string temporary = temporaryPathFor(path);
    const std::string folder = std::filesystem::path(path).parent_path().string();
    struct statvfs disk {};
    // When the free space cannot be determined, the check is skipped and the write is tried
    // anyway.
    if (::statvfs(folder.empty() ? "." : folder.c_str(), &disk) == 0) {
        // f_bavail counts the blocks open to unprivileged users, in units of f_frsize.
        const uint64_t free = uint64_t(disk.f_bavail) * uint64_t(disk.f_frsize);
        // A write of 1,000,000 bytes needs 5,194,304 free, as 4,194,304 must remain.
        if (free < bytes.size() + kKeepFreeBytes) {
            engine::log("files: not writing ", path, ": ", bytes.size(), " bytes would leave less than ", kKeepFreeBytes,
                        " of the ", free, " bytes free on its disk");
            return false;
        }
    }
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        engine::log("files: cannot create ", temporary, ": ", std::strerror(errno));
        return false;
    }
    // The flush comes before the rename, so that the final name does not get to point at data
    // still missing from the disk.
    bool ok = writeAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
    const int writeError = errno;
    // close stands first in the condition so that the descriptor is closed even when writing
    // failed.
    ok = ::close(fd) == 0 && ok;
    if (!ok) {
        engine::log("files: writing ", temporary, " failed: ", std::strerror(writeError));
        ::unlink(temporary.c_str());
        return false;
    }
    // rename swaps the file in one step: a reader opening `path` finds either the old content or
    // the new.
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        engine::log("files: cannot move ", temporary, " to ", path, ": ", std::strerror(errno));
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

bool writeAtomically(const std::string& path, std::string_view text) {
    return writeAtomically(path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

bool remove(const std::string& path) {
    // A file that is already gone counts as removed.
    if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
    engine::log("files: cannot delete ", path, ": ", std::strerror(errno));
    return false;
}

}  // namespace platform::files
