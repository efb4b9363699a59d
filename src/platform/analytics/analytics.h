#pragma once
// Analytics: named events with parameters. Each one is appended as a JSON line to analytics.jsonl
// in the data folder and, when an endpoint is configured, posted there as the same JSON object.
// A failed post is logged; the spool keeps every event either way.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/runtime.h"

namespace platform {

class HttpRequest;

class Analytics : public engine::RuntimeSystem {
public:
    using Parameters = std::map<std::string, std::string>;
    static constexpr float kTimeoutSeconds = 10;

    explicit Analytics(engine::Runtime& runtime) : runtime_(runtime) {}
    ~Analytics() override;

    static Analytics& of(engine::Runtime& runtime) { return runtime.system<Analytics>(); }

    void customEvent(const std::string& name, const Parameters& parameters = {});
    // The spool file ("" when the runtime has no data folder).
    std::string spoolPath() const;
    size_t postsInFlight() const { return posts_.size(); }

    void update(float dt) override;

private:
    engine::Runtime& runtime_;
    std::vector<std::shared_ptr<HttpRequest>> posts_;
};

}  // namespace platform
