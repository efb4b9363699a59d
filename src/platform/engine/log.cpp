#include "platform/engine/log.h"

#include <cstdio>
#include <exception>
#include <mutex>
#include <streambuf>

namespace engine {
namespace {
std::FILE* g_file = nullptr;
// The stored log: its path, what it holds so far, and the line it last took with how many times
// that line has come again since (written as one line when another comes).
std::string g_path;
size_t g_fileBytes = 0;
std::string g_lastLine;
size_t g_repeats = 0;
bool g_stderr = true;
LogCapture* g_capture = nullptr;
std::mutex g_mutex;

// Room a capture takes up front, so a game's worth of lines lands without growing it.
constexpr size_t kCaptureText = 16 * 1024;
constexpr size_t kCaptureLines = 512;

// The whole line in one locked write, so lines from several threads never interleave.
void writeLine(std::FILE* f, std::string_view line) {
    flockfile(f);
    fwrite_unlocked(line.data(), 1, line.size(), f);
    putc_unlocked('\n', f);
    funlockfile(f);
}

// Collects what an ostream prints into a string that keeps its capacity from line to line.
class TextBuffer : public std::streambuf {
public:
    std::string text;

protected:
    int_type overflow(int_type c) override {
        if (!traits_type::eq_int_type(c, traits_type::eof())) text.push_back(traits_type::to_char_type(c));
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        text.append(s, size_t(n));
        return n;
    }
};
}  // namespace

namespace {
// Set once the thread's buffer is destroyed: lines logged later (from the destructor of a static)
// format into buffers of their own.
thread_local bool t_bufferGone = false;
}  // namespace

struct LineFormat::Buffer {
    TextBuffer text;
    std::ostream out{&text};
    bool busy = false;
    bool reusable;

    explicit Buffer(bool isThreadBuffer = false) : reusable(isThreadBuffer) {}
    ~Buffer() {
        if (reusable) t_bufferGone = true;
    }
};

namespace {
LineFormat::Buffer* threadBuffer() {
    if (t_bufferGone) return nullptr;
    thread_local LineFormat::Buffer buffer(true);
    return buffer.busy ? nullptr : &buffer;
}
}  // namespace

LineFormat::LineFormat() : buffer_(threadBuffer()) {
    if (!buffer_) {
        own_ = std::make_unique<Buffer>();
        buffer_ = own_.get();
    }
    buffer_->busy = true;
    // Each line starts from a plain stream, whatever manipulators the last one used.
    std::ostream& out = buffer_->out;
    out.clear();
    out.flags(std::ios_base::dec | std::ios_base::skipws);
    out.precision(6);
    out.width(0);
    out.fill(' ');
    buffer_->text.text.clear();
}

LineFormat::~LineFormat() { buffer_->busy = false; }

std::ostream& LineFormat::stream() { return buffer_->out; }

std::string_view LineFormat::text() const { return buffer_->text.text; }

namespace {
// Moves a full log file to PATH.1 (the one previous file kept) and starts an empty one.
void rotate() {
    if (g_file) std::fclose(g_file);
    std::rename(g_path.c_str(), (g_path + ".1").c_str());
    g_file = std::fopen(g_path.c_str(), "a");
    g_fileBytes = 0;
}

void writeStored(std::string_view line) {
    writeLine(g_file, line);
    g_fileBytes += line.size() + 1;
}

void flushRepeats() {
    if (!g_file || g_repeats == 0) return;
    char text[64];
    std::snprintf(text, sizeof text, "(the line above came %zu more times)", g_repeats);
    writeStored(text);
    g_repeats = 0;
}

void storeLine(std::string_view line) {
    if (line == g_lastLine) {
        ++g_repeats;
        return;
    }
    flushRepeats();
    g_lastLine.assign(line);
    writeStored(line);
    std::fflush(g_file);
    if (g_fileBytes >= kMaxLogFileBytes) rotate();
}
}  // namespace

void log(std::string_view line) {
    // The stored log's last line and the captures are shared by every thread that logs.
    const std::lock_guard<std::mutex> lock(g_mutex);
    if (g_stderr) writeLine(stderr, line);
    if (g_file) storeLine(line);
    for (LogCapture* c = g_capture; c; c = c->previous_) c->append(line);
}

void logCurrentException(std::string_view where) {
    try {
        throw;
    } catch (const std::exception& e) {
        log("Exception in ", where, ": ", e.what());
    } catch (...) {
        log("Exception in ", where);
    }
}

namespace {
void closeStored() {
    flushRepeats();
    if (g_file) std::fclose(g_file);
    g_file = nullptr;
    g_lastLine.clear();
    g_repeats = 0;
}
}  // namespace

bool openLogFile(const std::string& path) {
    const std::lock_guard<std::mutex> lock(g_mutex);
    closeStored();
    g_path = path;
    g_file = std::fopen(path.c_str(), "a");
    if (!g_file) return false;
    std::fseek(g_file, 0, SEEK_END);
    g_fileBytes = size_t(std::ftell(g_file));
    if (g_fileBytes >= kMaxLogFileBytes) rotate();
    return g_file != nullptr;
}

void closeLogFile() {
    const std::lock_guard<std::mutex> lock(g_mutex);
    closeStored();
}

void setLogToStderr(bool enabled) { g_stderr = enabled; }

LogCapture::LogCapture() {
    text_.reserve(kCaptureText);
    ends_.reserve(kCaptureLines);
    const std::lock_guard<std::mutex> lock(g_mutex);
    previous_ = g_capture;
    g_capture = this;
}

LogCapture::~LogCapture() {
    // Captures nest like scopes; unlink this one wherever it sits.
    const std::lock_guard<std::mutex> lock(g_mutex);
    LogCapture** link = &g_capture;
    while (*link && *link != this) link = &(*link)->previous_;
    if (*link) *link = previous_;
}

void LogCapture::append(std::string_view line) {
    text_.append(line);
    ends_.push_back(text_.size());
}

std::string_view LogCapture::line(size_t index) const {
    const size_t begin = index ? ends_[index - 1] : 0;
    return std::string_view(text_).substr(begin, ends_[index] - begin);
}

const std::vector<std::string>& LogCapture::lines() const {
    for (size_t i = lines_.size(); i < ends_.size(); ++i) lines_.emplace_back(line(i));
    return lines_;
}

bool LogCapture::contains(std::string_view fragment) const {
    for (size_t i = 0; i < ends_.size(); ++i)
        if (line(i).find(fragment) != std::string_view::npos) return true;
    return false;
}

void LogCapture::clear() {
    text_.clear();
    ends_.clear();
    lines_.clear();
}

}  // namespace engine
