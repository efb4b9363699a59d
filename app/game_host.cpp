/*
 * Runs the game on a headless runtime that start() builds and stop() tears down, while the host
 * itself lives on. The clock, the log capture and the frame and time totals belong to the host, so
 * they carry on through a restart. Each frame goes through frame(dt), which steps the driver or
 * the bare runtime and then calls the after-frame hook. start() must have succeeded before a frame
 * is stepped.
 */
#include "game_host.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "platform/clock/system_clock.h"
#include "platform/data_folder.h"
#include "platform/network/http_client.h"
#include "platform/settings/settings.h"
#include "scenes/process_state.h"

GameHost::GameHost(HostOptions options, Boot boot) : options_(std::move(options)), boot_(std::move(boot)) {
    // Written as a negated range test so that NaN, which fails each comparison, also falls back to
    // 60.
    if (!(options_.fps >= 1 && options_.fps <= 1000)) {
        engine::log("Game host: ", options_.fps, " frames per second is outside 1 to 1000; using 60");
        options_.fps = 60;
    }
    // The device clock starts at the real time and then moves only with the game's frames.
    platform::SystemClock system;
    clock_.set(system.utcNow());
    clock_.setZoneOffsetMinutes(int(system.zoneOffsetMinutes()));
    platform::Clock::setCurrent(&clock_);
}

GameHost::~GameHost() {
    stop();
    platform::Clock::setCurrent(nullptr);
}

bool GameHost::start() {
    folder_ = platform::prepareDataFolder(options_.dataDir);
    if (folder_.empty()) return false;
    if (!engine::openLogFile(folder_ + "/unicorn-run.log"))
        engine::log("The log file ", folder_, "/unicorn-run.log cannot be written; logging to stderr only");
    // The order matters from here: settings need the runtime to attach to, applyInitialSettings()
    // writes through the current settings, and the boot function must find all of it in place.
    runtime_ = std::make_unique<engine::Runtime>();
    runtime_->app().persistentDataPath = folder_;
    runtime_->random().setSeed(options_.seed);
    store_ = std::make_unique<platform::SqliteSettings>();
    store_->open(platform::settingsFilePath(folder_));
    store_->attach(*runtime_);
    platform::Settings::setCurrent(store_.get());
    clock_.followRuntime(runtime_.get());
    runtime_->input().setRecorder(recorder_);
    // Only the first start writes the initial settings; a restart must keep what the game has
    // stored since. The snapshot is taken before boot, so it holds nothing the game wrote itself.
    if (!started_) {
        applyInitialSettings();
        settingsAtFirstStart_ = platform::Settings::current().snapshot();
    }
    started_ = true;
    ResetProcessState();
    if (boot_) boot_(*runtime_);
    if (driver_) driver_->started(*runtime_);
    return true;
}

void GameHost::setFrameDriver(FrameDriver* driver) {
    // The old driver lets go of the runtime before the new one is given it.
    if (driver_ && runtime_) driver_->stopping();
    driver_ = driver;
    if (driver_ && runtime_) driver_->started(*runtime_);
}

void GameHost::stop() {
    // Makes a second stop harmless, such as the destructor's after an explicit one.
    if (!runtime_) return;
    runtime_->quit();
    if (driver_) driver_->stopping();
    // The totals are read before the runtime goes, since framesRun() and gameSeconds() then have
    // only these sums.
    framesBefore_ += runtime_->time().frameCount;
    secondsBefore_ += runtime_->time().time;
    // Read while the clock still follows the runtime, then set as its fixed time, so the next
    // start carries on from this moment.
    const platform::DateTime now = clock_.utcNow();
    clock_.followRuntime(nullptr);
    clock_.set(now);
    runtime_.reset();
    // Withdrawn before the store is destroyed, so the current settings never point at a dead
    // object.
    platform::Settings::setCurrent(nullptr);
    store_->save();
    unsaved_ = store_->hasUnsavedChanges();
    if (unsaved_) engine::log("Stored settings: progress could not be saved: the last commit to ", store_->path(), " failed");
    store_.reset();
    engine::closeLogFile();
}

bool GameHost::restart() {
    stop();
    return start();
}

void GameHost::frame() { frame(1.0f / options_.fps); }

void GameHost::frame(float dt) {
    const auto started = std::chrono::steady_clock::now();
    if (driver_)
        driver_->step(dt);
    else
        runtime_->step(dt);
    // Transfers time out in frame time. While one is in progress a frame lasts at least its
    // length of wall time, so the network gets the time it would get in a window.
    if (const auto* http = runtime_->findSystem<platform::HttpClient>(); http && http->activeCount() > 0)
        std::this_thread::sleep_until(started + std::chrono::duration<double>(double(dt)));
    if (afterFrame_) afterFrame_();
}

void GameHost::setInputRecorder(engine::InputRecorder* recorder) {
    recorder_ = recorder;
    if (runtime_) runtime_->input().setRecorder(recorder);
}

void GameHost::startFrom(const platform::DateTime& utc, int zoneMinutes, std::vector<platform::Settings::Stored> settings) {
    clock_.set(utc);
    clock_.setZoneOffsetMinutes(zoneMinutes);
    initialSettings_ = std::move(settings);
}

void GameHost::applyInitialSettings() {
    platform::Settings& stored = platform::Settings::current();
    for (const auto& s : initialSettings_) {
        switch (s.kind) {
            case platform::Settings::Kind::Int: stored.setInt(s.key, s.i); break;
            // Needs Settings::current() to be the host's own store, which start() arranges just
            // before calling this.
            case platform::Settings::Kind::Float: stored.setFloat(s.key, s.f); break;
            case platform::Settings::Kind::String: stored.setString(s.key, s.s); break;
        }
    }
}

// Adds the live runtime to the stopped ones: 600 frames before a restart and 100 on the new
// runtime give 700.
int64_t GameHost::framesRun() const { return framesBefore_ + (runtime_ ? runtime_->time().frameCount : 0); }

double GameHost::gameSeconds() const { return secondsBefore_ + (runtime_ ? runtime_->time().time : 0); }

void GameHost::frames(int64_t count) {
    for (int64_t i = 0; i < count; ++i) frame();
}

void GameHost::seconds(double s) {
    // NaN and negative times run nothing; the frame count is taken only once it is known to fit.
    const double count = std::ceil(std::clamp(s, 0.0, kMaxSeconds) * double(options_.fps) - 1e-6);
    // At 60 fps, 0.51 s is 30.6 frames and runs 31. The small subtraction keeps a product just
    // above 30 from becoming 31. The largest count, 1e7 s at 1000 fps, is 1e10 and fits int64_t.
    if (count > 0) frames(int64_t(count));
}

// Counts lines, not occurrences: a line holding the text twice adds one, and an empty text matches
// every line.
int64_t GameHost::logCount(std::string_view text) const {
    int64_t n = 0;
    for (const auto& line : log_.lines())
        if (line.find(text) != std::string::npos) ++n;
    return n;
}

std::vector<std::string> GameHost::logLines(std::string_view text) const {
    std::vector<std::string> out;
    for (const auto& line : log_.lines())
        if (line.find(text) != std::string::npos) out.push_back(line);
    return out;
}
