/*
 * Answers HTTP requests from non-blocking sockets, a little in each frame. serve() accepts new
 * connections, collects their bytes, lets requestComplete() record a whole request and prepare its
 * reply, then sends the reply when its time comes. A connection carries its own progress between
 * frames, so a request or reply may be spread over several of them.
 */
#include "support/loopback_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace testing_support {

LoopbackHttpServer::LoopbackHttpServer(engine::Runtime&) {
    listen_ = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    // The zeroed address asks for port 0, so the system picks a free one at bind; getsockname then
    // reads back which.
    if (listen_ < 0 || bind(listen_, reinterpret_cast<sockaddr*>(&address), size) != 0 || ::listen(listen_, 16) != 0 ||
        getsockname(listen_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
        throw std::runtime_error("loopback server: cannot listen on 127.0.0.1");
    port_ = ntohs(address.sin_port);
}

LoopbackHttpServer::~LoopbackHttpServer() {
    for (auto& c : connections_) close(c.fd);
    if (listen_ >= 0) close(listen_);
}

std::string LoopbackHttpServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void LoopbackHttpServer::update(float) { serve(); }

// Leaves the connection untouched until the headers and the whole body are in, then records the
// request and marks it answered, so it is taken once.
bool LoopbackHttpServer::requestComplete(Connection& c) {
    const size_t end = c.in.find("\r\n\r\n");
    if (end == std::string::npos) return false;
    size_t length = 0;
    std::string lower = c.in.substr(0, end);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char ch) { return std::tolower(ch); });
    // The name with its colon is 15 characters long, and strtoul skips the blank after it. Without
    // the header the length stays 0.
    if (size_t at = lower.find("content-length:"); at != std::string::npos)
        length = std::strtoul(lower.c_str() + at + 15, nullptr, 10);
    // With the blank line found at offset 40 and a body of 5 bytes, 49 bytes must have arrived.
    if (c.in.size() < end + 4 + length) return false;
    Received r;
    const size_t space = c.in.find(' ');
    const size_t space2 = c.in.find(' ', space + 1);
    r.method = c.in.substr(0, space);
    r.path = c.in.substr(space + 1, space2 - space - 1);
    r.body = c.in.substr(end + 4, length);
    received_.push_back(r);
    auto route = routes_.find(r.path);
    Response response = route != routes_.end() ? route->second : Response{404, "not found", "text/plain"};
    c.answered = true;
    // With out left empty, serve() neither sends nor closes, so the client waits on an open
    // connection.
    if (!response.answer) return true;
    c.sendAt = std::chrono::steady_clock::now() + std::chrono::milliseconds(response.answerAfterMs);
    c.out = "HTTP/1.1 " + std::to_string(response.status) + " X\r\nContent-Type: " + response.contentType +
            "\r\nContent-Length: " + std::to_string(response.body.size()) + "\r\nConnection: close\r\n\r\n" +
            response.body;
    return true;
}

void LoopbackHttpServer::serve() {
    for (int fd; (fd = accept4(listen_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC)) >= 0;)
        connections_.push_back(Connection{fd, {}, {}, 0, false});
    for (auto& c : connections_) {
        char buffer[65536];
        for (long n; !c.answered && (n = recv(c.fd, buffer, sizeof buffer, 0)) > 0;) c.in.append(buffer, size_t(n));
        if (!c.answered) requestComplete(c);
        // A full socket buffer ends the loop; sent remembers where the next frame goes on.
        while (c.sent < c.out.size() && std::chrono::steady_clock::now() >= c.sendAt) {
            const long n = send(c.fd, c.out.data() + c.sent, c.out.size() - c.sent, MSG_NOSIGNAL);
            if (n <= 0) break;
            c.sent += size_t(n);
        }
        if (c.answered && !c.out.empty() && c.sent == c.out.size()) {
            close(c.fd);
            // Only marks the connection: erasing it here would upset the loop over the vector.
            c.fd = -1;
        }
    }
    std::erase_if(connections_, [](const Connection& c) { return c.fd < 0; });
}

}  // namespace testing_support
