#pragma once
// Files the game keeps in its data folder (cached downloads, media). A file is written under a
// temporary name next to its final one and renamed into place once complete, so a crash or a
// failed write never leaves a half-written file under the final name.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace platform::files {

// `folder` and `name` joined with the path separator (just `name` when the folder is empty).
std::string join(std::string_view folder, std::string_view name);

bool exists(const std::string& path);
// The size of a plain file; 0 when there is none.
uint64_t sizeOf(const std::string& path);

// Writes leave at least this much of the disk free: a write that would take more is refused.
inline constexpr uint64_t kKeepFreeBytes = uint64_t(4) << 20;

// The whole file; nothing (with a log line) when it cannot be read or is larger than `maxBytes`.
std::optional<std::string> read(const std::string& path, size_t maxBytes);

// A file the game keeps for itself, which may be absent: nothing when it is absent (`problem`
// empty), or when it is a folder, unreadable, empty or larger than `maxBytes` (`problem` says
// which, ready to follow the path in the caller's one log line).
std::optional<std::string> readKept(const std::string& path, size_t maxBytes, std::string& problem);

// Writes `bytes` to a temporary file beside `path`, flushes it and renames it over `path`. On any
// failure, or when the disk is too short of space to take them and keep kKeepFreeBytes free,
// the log says why, the temporary file is removed and `path` is left as it was.
bool writeAtomically(const std::string& path, std::span<const uint8_t> bytes);
bool writeAtomically(const std::string& path, std::string_view text);

// Removes the file when it exists; false (with a log line) when it exists and cannot be removed.
bool remove(const std::string& path);

// The temporary name `path` is written under before it is renamed into place.
std::string temporaryPathFor(const std::string& path);

}  // namespace platform::files
