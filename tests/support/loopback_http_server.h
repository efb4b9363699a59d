#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for tests, served from the frame loop: it lives as a
// runtime system (runtime.system<LoopbackHttpServer>()), accepts and answers in each frame's
// update and never blocks, so a test steps frames and nothing runs on another thread.

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "platform/engine/runtime.h"

namespace testing_support {

class LoopbackHttpServer : public engine::RuntimeSystem {
public:
    struct Response {
        int status = 200;
        std::string body;
        std::string contentType = "application/json";
        bool answer = true;  // false: read the request and never answer
        int answerAfterMs = 0;  // wall-clock delay before the answer goes out (a slow server)
    };
    struct Received {
        std::string method;
        std::string path;
        std::string body;
    };

    explicit LoopbackHttpServer(engine::Runtime& runtime);
    ~LoopbackHttpServer() override;

    int port() const { return port_; }
    std::string url(const std::string& path) const;
    void route(const std::string& path, Response response) { routes_[path] = std::move(response); }
    const std::vector<Received>& received() const { return received_; }

    void update(float dt) override;
    void serve();

private:
    struct Connection {
        int fd;
        std::string in;
        std::string out;
        size_t sent = 0;
        bool answered = false;
        std::chrono::steady_clock::time_point sendAt{};
    };
    bool requestComplete(Connection& c);

    int listen_ = -1;
    int port_ = 0;
    std::map<std::string, Response> routes_;
    std::vector<Connection> connections_;
    std::vector<Received> received_;
};

}  // namespace testing_support
