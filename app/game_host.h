#pragma once
// One running copy of the game on the headless runtime: its data folder, log file, stored
// settings and device clock, stepped at a fixed virtual frame rate (as fast as it goes, except
// while an HTTP transfer is in progress: then no faster than real time). Restarting closes the game
// and starts it again on the same data folder, as closing the app would.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock/fixed_clock.h"
#include "platform/engine/input_record.h"
#include "platform/engine/log.h"
#include "platform/engine/runtime.h"
#include "platform/settings/settings.h"
#include "platform/settings/sqlite_settings.h"

struct HostOptions {
    std::string dataDir;  // empty: the default data folder
    float fps = 60;
    uint64_t seed = 1;
};

class GameHost {
public:
    // Builds what the game starts with on a fresh runtime (registers and loads its scenes).
    using Boot = std::function<void(engine::Runtime&)>;

    // Steps the frames in place of the bare runtime, as a window does (its events before each
    // step, the drawing in it); told of every start and stop, so it follows a restart.
    class FrameDriver {
    public:
        virtual ~FrameDriver() = default;
        virtual void started(engine::Runtime& runtime) = 0;
        virtual void stopping() = 0;
        virtual void step(float dt) = 0;
    };

    GameHost(HostOptions options, Boot boot);
    ~GameHost();
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;

    // Before the first start: the device clock starts at `utc` in the given zone, and the stored
    // settings are written before the game boots (where a replay starts from).
    void startFrom(const platform::DateTime& utc, int zoneMinutes, std::vector<platform::Settings::Stored> settings);

    // False when the data folder cannot be used.
    bool start();
    void stop();
    bool restart();

    void frame();
    void frame(float dt);  // a frame of the given length (real frame times)
    // Runs after every frame stepped through this host, whoever steps it.
    void setAfterFrame(std::function<void()> hook) { afterFrame_ = std::move(hook); }
    // nullptr: the runtime steps by itself. A driver set while the game runs is started at once.
    void setFrameDriver(FrameDriver* driver);
    void frames(int64_t count);
    // Whole frames until `seconds` of game time have passed (0 to kMaxSeconds; beyond is cut).
    static constexpr double kMaxSeconds = 1e7;
    void seconds(double seconds);

    engine::Runtime& runtime() { return *runtime_; }
    platform::FixedClock& clock() { return clock_; }
    const std::string& dataFolder() const { return folder_; }
    float fps() const { return options_.fps; }
    uint64_t seed() const { return options_.seed; }
    // The stored settings as the first start found them, before the game booted.
    const std::vector<platform::Settings::Stored>& settingsAtFirstStart() const { return settingsAtFirstStart_; }
    // Sees every input of this and every later start (nullptr: none), and what a scenario notes.
    void setInputRecorder(engine::InputRecorder* recorder);
    void note(const engine::InputEvent& event) {
        if (recorder_) recorder_->record(event);
    }
    // Frames and game time over every start of this program, whoever stepped them.
    int64_t framesRun() const;
    double gameSeconds() const;
    // The last stop left writes of stored settings that could not be saved.
    bool progressUnsaved() const { return unsaved_; }
    // Lines logged since the program started that contain `text`.
    int64_t logCount(std::string_view text) const;
    std::vector<std::string> logLines(std::string_view text) const;

private:
    void applyInitialSettings();

    HostOptions options_;
    Boot boot_;
    std::function<void()> afterFrame_;
    FrameDriver* driver_ = nullptr;
    engine::LogCapture log_;
    platform::FixedClock clock_;
    std::string folder_;
    std::unique_ptr<engine::Runtime> runtime_;
    std::unique_ptr<platform::SqliteSettings> store_;
    int64_t framesBefore_ = 0;  // of the runtimes already stopped
    double secondsBefore_ = 0;
    bool unsaved_ = false;
    bool started_ = false;
    std::vector<platform::Settings::Stored> initialSettings_;
    std::vector<platform::Settings::Stored> settingsAtFirstStart_;
    engine::InputRecorder* recorder_ = nullptr;
};
