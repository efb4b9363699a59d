#include "platform/engine/log.h"

#include <cstdio>
#include <exception>

namespace engine {
namespace {
std::FILE* g_file = nullptr;
bool g_stderr = true;
LogCapture* g_capture = nullptr;
}  // namespace

void log(std::string_view line) {
    if (g_stderr) {
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
    }
    if (g_file) {
        std::fwrite(line.data(), 1, line.size(), g_file);
        std::fputc('\n', g_file);
        std::fflush(g_file);
    }
    for (LogCapture* c = g_capture; c; c = c->previous_) c->lines_.emplace_back(line);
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

bool openLogFile(const std::string& path) {
    closeLogFile();
    g_file = std::fopen(path.c_str(), "a");
    return g_file != nullptr;
}

void closeLogFile() {
    if (g_file) std::fclose(g_file);
    g_file = nullptr;
}

void setLogToStderr(bool enabled) { g_stderr = enabled; }

LogCapture::LogCapture() : previous_(g_capture) { g_capture = this; }

LogCapture::~LogCapture() {
    // Captures nest like scopes; unlink this one wherever it sits.
    LogCapture** link = &g_capture;
    while (*link && *link != this) link = &(*link)->previous_;
    if (*link) *link = previous_;
}

bool LogCapture::contains(std::string_view fragment) const {
    for (const auto& l : lines_)
        if (l.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace engine
