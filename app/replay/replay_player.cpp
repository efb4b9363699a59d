/*
 * Replays a recording by feeding its events into the host and comparing state hashes as game time
 * passes. prepare sets the host's start, then for every frame the caller takes the step time from
 * beforeFrame, runs the frame and calls afterFrame, until finished(). nextEvent_ and nextHash_
 * move forward through the recording's lists, which therefore have to be in recorded order. A
 * failure stays in failed_ and ends the replay.
 */
#include "replay/replay_player.h"

#include "platform/engine/ui/press_button.h"

// Keeps references to the host and the recording, so both must outlive the player.
ReplayPlayer::ReplayPlayer(GameHost& host, const ReplayFile& file, ScriptLine script)
    : host_(host), file_(file), script_(std::move(script)) {}

HostOptions ReplayPlayer::hostOptions(const ReplayFile& file, const std::string& dataDir) {
    return {dataDir, file.fps, file.seed};
}

void ReplayPlayer::prepare(GameHost& host, const ReplayFile& file) {
    host.startFrom({file.clockTicks, platform::DateTimeKind::Utc}, file.zoneMinutes, file.settings);
}

bool ReplayPlayer::finished() const { return !failed_.empty() || host_.framesRun() >= file_.frames; }

float ReplayPlayer::beforeFrame() {
    using Kind = engine::InputEvent::Kind;
    const int64_t frame = host_.framesRun();
    // An event recorded after 10 frames goes in while framesRun() is 10, before the eleventh
    // frame.
    while (nextEvent_ < file_.events.size() && file_.events[nextEvent_].frame <= frame) {
        const engine::InputEvent& e = file_.events[nextEvent_++].event;
        engine::Input& input = host_.runtime().input();
        switch (e.kind) {
            case Kind::FingerDown: input.fingerDown(e.finger, e.position); break;
            case Kind::FingerMove: input.fingerMove(e.finger, e.position); break;
            case Kind::FingerUp: input.fingerUp(e.finger, e.position); break;
            case Kind::FingerCancel: input.fingerCancel(e.finger); break;
            case Kind::Back: input.pressBack(); break;
            case Kind::PressAt: engine::pressAt(host_.runtime(), e.position); break;
            case Kind::PressButton: engine::pressButton(host_.runtime(), e.text); break;
            case Kind::AppLeft: host_.runtime().playerLeavesApplication(true); break;
            case Kind::AppBack: host_.runtime().playerLeavesApplication(false); break;
            case Kind::Script: {
                std::string error;
                if (!script_ || !script_(e.text, error)) failed_ = "the recorded line '" + e.text + "' failed: " + error;
                break;
            }
        }
    }
    // An empty frameTimes means a fixed step, such as 1/60 s at 60 fps.
    const auto index = size_t(frame);
    return index < file_.frameTimes.size() ? file_.frameTimes[index] : 1.0f / file_.fps;
}

bool ReplayPlayer::afterFrame(std::string& mismatch) {
    if (!failed_.empty()) {
        mismatch = failed_;
        return false;
    }
    // A long frame can pass several seconds: from 2.9 to 5.1 it checks 3, 4 and 5 against the same
    // state.
    while (nextHash_ < file_.hashes.size() && host_.gameSeconds() >= double(file_.hashes[nextHash_].second)) {
        const ReplayHash& expected = file_.hashes[nextHash_++];
        const StateHash now = hashState(host_.runtime());
        if (now == expected.hash) continue;
        mismatch = "second " + std::to_string(expected.second) + " differs in";
        const char* joiner = " ";
        for (size_t p = 0; p < now.parts.size(); ++p)
            if (now.parts[p] != expected.hash.parts[p]) {
                mismatch += joiner + std::string(StateHash::kParts[p]);
                joiner = ", ";
            }
        failed_ = mismatch;
        return false;
    }
    return true;
}
