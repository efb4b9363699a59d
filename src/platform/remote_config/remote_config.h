#pragma once
// The remote configuration: a JSON object of keys to integers, strings and booleans, fetched over
// HTTP(S) from the configured address. The last good copy is kept in the data folder and is what
// a start-up sees until a fetch brings a newer one. Lookups take a fallback for absent keys and
// keys of another kind; an unreachable service or a malformed answer leaves the last good copy
// (or nothing: all fallbacks) in place, with a log line.
//
//   auto& remote = platform::RemoteConfig::of(runtime);
//   remote.fetch();                        // once at start-up
//   bool show = remote.getBool("showAds", false);

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

#include "platform/engine/runtime.h"

namespace platform {

class HttpRequest;

class RemoteConfig : public engine::RuntimeSystem {
public:
    static constexpr size_t kMaxBytes = 256 * 1024;
    static constexpr float kTimeoutSeconds = 10;

    explicit RemoteConfig(engine::Runtime& runtime);
    ~RemoteConfig() override;

    static RemoteConfig& of(engine::Runtime& runtime) { return runtime.system<RemoteConfig>(); }

    // Starts a fetch from the configured address; does nothing while one runs. With no address
    // set nothing is contacted.
    void fetch();
    bool fetching() const { return request_ != nullptr; }
    // Takes a configuration text as if it had been fetched; false (and a log line) when it is not
    // a JSON object of integers, strings and booleans.
    bool apply(std::string_view json);

    int getInt(std::string_view key, int fallback = 0) const;
    std::string getString(std::string_view key, std::string_view fallback = "") const;
    bool getBool(std::string_view key, bool fallback = false) const;
    bool hasKey(std::string_view key) const;
    size_t size() const { return values_.size(); }

    // Where the last good copy is kept: remote_config.json in the data folder ("" with none).
    std::string cachePath() const;

    void update(float dt) override;

private:
    using Value = std::variant<int, std::string, bool>;
    const Value* find(std::string_view key) const;

    engine::Runtime& runtime_;
    std::unordered_map<std::string, Value> values_;
    std::shared_ptr<HttpRequest> request_;
};

}  // namespace platform
