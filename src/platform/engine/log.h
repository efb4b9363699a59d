#pragma once
// The game's log: one line per message, to stderr and (once opened) a file in the data folder.
// It has no levels. Tests can capture the lines they expect.

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

void log(std::string_view line);

// log(a, b, c) streams its parts into one line.
template <class A, class B, class... Rest>
void log(const A& a, const B& b, const Rest&... rest) {
    std::ostringstream out;
    out << a << b;
    ((out << rest), ...);
    log(out.view());
}

// Logs the exception being handled (call from inside a catch block), naming where it escaped.
void logCurrentException(std::string_view where);

// Appends every later line to the file at `path` as well; returns false when it cannot be opened.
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

    const std::vector<std::string>& lines() const { return lines_; }
    bool contains(std::string_view fragment) const;
    void clear() { lines_.clear(); }

private:
    friend void log(std::string_view);
    std::vector<std::string> lines_;
    LogCapture* previous_;
};

}  // namespace engine
