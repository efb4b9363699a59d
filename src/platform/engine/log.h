#pragma once
// The game's log: one line per message, to stderr and (once opened) a file in the data folder.
// It has no levels. Tests can capture the lines they expect. An ordinary line allocates nothing:
// its parts are formatted into a buffer each thread keeps, and captures store lines back to back.

#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

void log(std::string_view line);

// Formats the parts of one line. It borrows the calling thread's reusable buffer, or makes its
// own while that one is busy (a part whose printing logs a line of its own).
class LineFormat {
public:
    LineFormat();
    ~LineFormat();
    LineFormat(const LineFormat&) = delete;
    LineFormat& operator=(const LineFormat&) = delete;

    std::ostream& stream();
    std::string_view text() const;

    struct Buffer;

private:
    Buffer* buffer_;
    std::unique_ptr<Buffer> own_;
};

// log(a, b, c) streams its parts into one line.
template <class A, class B, class... Rest>
void log(const A& a, const B& b, const Rest&... rest) {
    LineFormat line;
    std::ostream& out = line.stream();
    out << a << b;
    ((out << rest), ...);
    log(line.text());
}

// Logs the exception being handled (call from inside a catch block), naming where it escaped.
void logCurrentException(std::string_view where);

// The stored log file stays under this size: past it, the file becomes PATH.1 (replacing the
// one kept before) and a new one starts.
inline constexpr size_t kMaxLogFileBytes = 1 << 20;

// Appends every later line to the file at `path` as well; returns false when it cannot be opened.
// A line that comes again and again in a row is stored once, then "(the line above came N more
// times)" when another line comes or the file is closed; stderr gets every line.
bool openLogFile(const std::string& path);
void closeLogFile();
// Silences stderr (the file and captures still receive lines).
void setLogToStderr(bool enabled);

// Collects every line logged while it lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // The lines so far, copied out of the capture when asked for.
    const std::vector<std::string>& lines() const;
    bool contains(std::string_view fragment) const;
    void clear();

private:
    friend void log(std::string_view);
    void append(std::string_view line);
    std::string_view line(size_t index) const;

    std::string text_;          // every line, back to back
    std::vector<size_t> ends_;  // where each line ends in text_
    mutable std::vector<std::string> lines_;
    LogCapture* previous_;
};

}  // namespace engine
