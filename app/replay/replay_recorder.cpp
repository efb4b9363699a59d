/*
 * Fills a ReplayFile while a session runs. The constructor registers the recorder with the host,
 * begin() takes the starting state, record() and frameDone() add to the lists, and save() writes
 * what is there. The destructor unregisters, so the host must outlive the recorder.
 */
#include "replay/replay_recorder.h"

#include <cmath>


namespace {
// Room made up front so that recording does not allocate in the frames of a long session.
constexpr size_t kEventsAhead = 1 << 14;
constexpr size_t kFramesAhead = 1 << 17;
}  // namespace

ReplayRecorder::ReplayRecorder(GameHost& host, const std::string& assets, bool adsOff, bool realFrameTimes)
    : host_(host), realFrameTimes_(realFrameTimes) {
    file_.version = programVersion();
    file_.adsOff = adsOff;
    file_.content = contentFingerprint(assets);
    file_.events.reserve(kEventsAhead);
    // One hash per game second: 131072 frames at 60 a second leave room for 2184.
    file_.hashes.reserve(kFramesAhead / 60);
    if (realFrameTimes_) file_.frameTimes.reserve(kFramesAhead);
    host_.setInputRecorder(this);
}

ReplayRecorder::~ReplayRecorder() { host_.setInputRecorder(nullptr); }

void ReplayRecorder::begin() {
    file_.seed = host_.seed();
    file_.fps = host_.fps();
    file_.clockTicks = host_.clock().utcNow().ticks;
    file_.zoneMinutes = host_.clock().zoneOffsetMinutes();
    file_.settings = host_.settingsAtFirstStart();
}

// An input carries the count of frames already run, so it belongs before the next frame.
void ReplayRecorder::record(const engine::InputEvent& event) { file_.events.push_back({host_.framesRun(), event}); }

void ReplayRecorder::frameDone() {
    if (realFrameTimes_) file_.frameTimes.push_back(host_.runtime().time().unscaledDeltaTime);
    while (host_.gameSeconds() >= double(nextSecond_)) file_.hashes.push_back({nextSecond_++, hashState(host_.runtime())});
}

bool ReplayRecorder::save(const std::string& path, std::string& error) {
    file_.frames = host_.framesRun();
    return file_.save(path, error);
}
