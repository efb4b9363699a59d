/*
 * Plays back prepared answers to pings. Each ping records its address and takes the next queued
 * answer, or the default one, at the moment it is made.
 */
#include "platform/network/scripted_network.h"

#include "platform/engine/runtime.h"

namespace platform {
namespace {

class ScriptedPing : public Ping {
public:
    ScriptedPing(std::string ip, engine::Runtime& runtime, ScriptedNetwork::Answer answer)
        : Ping(std::move(ip)), runtime_(runtime), answer_(answer), sentAt_(runtime.time().realtimeSinceStartup) {}

    bool isDone() override {
        // Once true it stays true. The 0.001 ms of slack absorbs float rounding, so a 30 ms answer
        // is not put off by a frame.
        done_ = done_ || (answer_.answered && (runtime_.time().realtimeSinceStartup - sentAt_) * 1000.0f >=
                                                  float(answer_.milliseconds) - 1e-3f);
        return done_;
    }
    // done_ changes only in isDone, so this stays -1 until a poll notices the answer.
    int time() const override { return done_ ? answer_.milliseconds : -1; }

private:
    engine::Runtime& runtime_;
    ScriptedNetwork::Answer answer_;
    float sentAt_;
    bool done_ = false;
};

}  // namespace

std::unique_ptr<Ping> ScriptedNetwork::ping(std::string_view ip) {
    pinged_.emplace_back(ip);
    Answer answer = defaultAnswer;
    if (!answers_.empty()) {
        answer = answers_.front();
        answers_.pop_front();
    }
    return std::make_unique<ScriptedPing>(std::string(ip), runtime_, answer);
}

}  // namespace platform
