/*
 * Stands in for a real device by logging each request and appending it to one ordered list.
 * Invalid vibrations and addresses are logged, then dropped before they reach the list. Toasts and
 * quit also go on to the current runtime, when there is one. A screen capture does real work: it
 * encodes an image, writes the file and records whether that succeeded.
 */
#include "platform/device/recording_device.h"

#include <fstream>
#include <sstream>
#include <vector>

#include "platform/device/toast_queue.h"
#include "platform/engine/log.h"
#include "platform/engine/render/texture_2d.h"
#include "platform/engine/runtime.h"

namespace platform {
namespace {
using Kind = DeviceRequest::Kind;

const char* lengthName(ToastLength length) { return length == ToastLength::Long ? "long" : "short"; }
}  // namespace

void RecordingDevice::toast(std::string_view text, ToastLength length) {
    engine::log("Device: ", lengthName(length), " toast \"", text, "\"");
    requests_.push_back({.kind = Kind::Toast, .text = std::string(text), .length = length});
    // With no current runtime there is no queue, and the toast is just logged and recorded.
    if (ToastQueue* shown = ToastQueue::ofCurrentRuntime()) shown->push(text, length);
}

void RecordingDevice::vibrate(int64_t milliseconds) {
    if (milliseconds <= 0) {
        engine::log("Device: ignoring a vibration of ", milliseconds, " ms");
        return;
    }
    engine::log("Device: vibrate ", milliseconds, " ms");
    requests_.push_back({.kind = Kind::Vibrate, .milliseconds = milliseconds});
}

void RecordingDevice::vibrate(const std::vector<int64_t>& pattern, int repeat) {
    // The text is built before the check because both the refusal and the normal log line show it.
    std::ostringstream shown;
    for (size_t i = 0; i < pattern.size(); ++i) shown << (i ? ", " : "") << pattern[i];
    if (!isPlayablePattern(pattern, repeat)) {
        engine::log("Device: ignoring the vibration pattern [", shown.str(), "] with repeat index ", repeat);
        return;
    }
    engine::log("Device: vibrate pattern [", shown.str(), "] repeat index ", repeat);
    // A pattern that plays once also clears the flag left by an earlier looping one.
    looping_ = repeat >= 0;
    requests_.push_back({.kind = Kind::VibratePattern, .pattern = pattern, .repeat = repeat});
}

// Recorded even when nothing is vibrating, so the list shows each call.
void RecordingDevice::cancelVibration() {
    engine::log("Device: cancel vibration");
    looping_ = false;
    requests_.push_back({.kind = Kind::CancelVibration});
}

void RecordingDevice::openUrl(std::string_view url) {
    if (!isWebAddress(url)) {
        engine::log("Device: not opening \"", url, "\": not a web address");
        return;
    }
    engine::log("Device: open ", url);
    requests_.push_back({.kind = Kind::OpenUrl, .text = std::string(url)});
}

void RecordingDevice::quit() {
    engine::log("Device: quit");
    requests_.push_back({.kind = Kind::Quit});
    // The request is recorded first, so it is in the list before the runtime hears of it.
    if (engine::Runtime* runtime = engine::Runtime::current()) runtime->quit();
}

void RecordingDevice::share(std::string_view text, std::string_view filePath) {
    engine::log("Device: share \"", text, "\"", filePath.empty() ? "" : " with ", filePath);
    requests_.push_back({.kind = Kind::Share, .text = std::string(text), .path = std::string(filePath)});
}

bool RecordingDevice::captureScreen(const std::string& path) {
    // The size used when no runtime is current.
    int width = 1280, height = 720;
    if (engine::Runtime* runtime = engine::Runtime::current()) {
        width = runtime->screen().width;
        height = runtime->screen().height;
    }
    bool written = false;
    // Nothing is drawn into this texture; just its size comes from the runtime.
    engine::Texture2D screen(width, height, engine::TextureFormat::RGB24, false);
    // A failed encoding or an empty path skips the file, leaving written false.
    if (std::vector<uint8_t> png = screen.encodeToPNG(); !png.empty() && !path.empty()) {
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
        // The flush comes before the test so that a write still sitting in the buffer, as on a
        // full disk, counts as a failure. A file that could not be opened fails here too.
        written = bool(file.flush());
    }
    if (written)
        engine::log("Device: captured the screen (", width, "x", height, ") to ", path);
    else
        engine::log("Device: cannot write the screen capture to \"", path, "\"");
    // Unlike a refused address or pattern, a failed capture is recorded, with succeeded false.
    requests_.push_back({.kind = Kind::CaptureScreen, .path = path, .succeeded = written});
    return written;
}

}  // namespace platform
