#pragma once
// A network whose answers a script decides: the reachability it reports and, for each echo
// request, whether and after how long it is answered. Time is the runtime's frame time, so a
// scripted run or a test gets the same answers at any speed. Nothing is sent anywhere.

#include <deque>
#include <memory>
#include <vector>

#include "platform/network/network.h"

namespace engine {
class Runtime;
}

namespace platform {

class ScriptedNetwork : public Network {
public:
    // An answer to one echo request: after `milliseconds` of frame time, or never.
    struct Answer {
        int milliseconds = 30;
        bool answered = true;
    };

    explicit ScriptedNetwork(engine::Runtime& runtime) : runtime_(runtime) {}

    NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    // Used for requests when the queue of answers is empty.
    Answer defaultAnswer;
    void queueAnswer(Answer answer) { answers_.push_back(answer); }
    // Every address pinged so far, in order.
    const std::vector<std::string>& pinged() const { return pinged_; }

    NetworkReachability internetReachability() override { return reachability; }
    std::unique_ptr<Ping> ping(std::string_view ip) override;

private:
    engine::Runtime& runtime_;
    std::deque<Answer> answers_;
    std::vector<std::string> pinged_;
};

}  // namespace platform
