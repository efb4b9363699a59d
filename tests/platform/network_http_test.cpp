/*
 * Drives the HTTP client against a loopback server, both living as systems of one engine runtime.
 * A typical test registers a route, starts a request, steps frames until the shared request object
 * is done, and then reads status, body or error from that object. The cases cover GET, POST, an
 * error status, the size cap, the timeout, refused addresses and a request nobody holds any more.
 */
#include <gtest/gtest.h>

#include "platform/engine/stepping.h"
#include "platform/network/http_client.h"
#include "support/loopback_http_server.h"

using testing_support::LoopbackHttpServer;

namespace {

// The runtime must stay the first member: both references are initialised from it, and members are
// built in the order of declaration.
struct HttpFixture : ::testing::Test {
    engine::Runtime runtime;
    platform::HttpClient& http = runtime.system<platform::HttpClient>();
    LoopbackHttpServer& server = runtime.system<LoopbackHttpServer>();

    // Steps frames until the request is done (a bounded number: loopback answers within a few).
    void await(const std::shared_ptr<platform::HttpRequest>& request, int maxFrames = 2000) {
        // Running out of frames ends the loop silently, so a caller must still check isDone() or
        // succeeded(). The default covers 2000 * 0.001 s = 2 s of frame time.
        for (int i = 0; i < maxFrames && !request->isDone(); ++i) runtime.step(0.001f);
    }
};

TEST_F(HttpFixture, GetsTextAndBytes) {
    server.route("/config.json", {200, R"({"a":1})"});
    // The explicit length 4 keeps the leading zero byte, where a plain C string would already end.
    std::string binary("\x00\x01\xff\x7f", 4);
    server.route("/blob", {200, binary, "application/octet-stream"});
    auto text = http.get(server.url("/config.json"));
    auto bytes = http.get(server.url("/blob"));
    await(text);
    await(bytes);
    ASSERT_TRUE(text->succeeded()) << text->error();
    EXPECT_EQ(text->text(), R"({"a":1})");
    EXPECT_EQ(text->status(), 200);
    ASSERT_TRUE(bytes->succeeded()) << bytes->error();
    ASSERT_EQ(bytes->bytes().size(), 4u);
    // Holds only for an unsigned element type; in a signed char this byte would read -1, not 255.
    EXPECT_EQ(bytes->bytes()[2], 0xff);
    EXPECT_EQ(http.activeCount(), 0u);
}

TEST_F(HttpFixture, ErrorStatusIsAFailureWithoutBody) {
    server.route("/missing", {404, "nope", "text/plain"});
    auto request = http.get(server.url("/missing"));
    await(request);
    ASSERT_TRUE(request->isDone());
    EXPECT_FALSE(request->succeeded());
    // A complete answer with status 404 still counts as a failure: the status goes into the error
    // and "nope" is kept out of text().
    EXPECT_EQ(request->error(), "HTTP status 404");
    EXPECT_TRUE(request->text().empty());
}

TEST_F(HttpFixture, SizeCapEndsTheTransfer) {
    server.route("/big", {200, std::string(10000, 'x'), "text/plain"});
    auto request = http.get(server.url("/big"), {.timeoutSeconds = 5, .maxBytes = 1000});
    await(request);
    ASSERT_TRUE(request->isDone());
    EXPECT_FALSE(request->succeeded());
    EXPECT_EQ(request->error(), "response larger than 1000 bytes");
}

TEST_F(HttpFixture, NoAnswerTimesOutInFrameTime) {
    server.route("/silent", {.status = 200, .body = "", .contentType = "text/plain", .answer = false});
    auto request = http.get(server.url("/silent"), {.timeoutSeconds = 2});
    // 90 frames of 0.02 s stay below the 2 s limit; the 15 frames after the check bring the total
    // to 2.1 s, just past it.
    engine::frames(runtime, 90, 0.02f);  // 1.8 s
    EXPECT_FALSE(request->isDone());
    engine::frames(runtime, 15, 0.02f);
    ASSERT_TRUE(request->isDone());
    EXPECT_EQ(request->error(), "timed out after 2 s");
}

TEST_F(HttpFixture, RefusesAddressesThatAreNotHttp) {
    for (const char* url : {"", "file:///etc/passwd", "ftp://127.0.0.1/x", "gopher://127.0.0.1", "http://"}) {
        // No frame is stepped in this loop, so the refusal has to happen inside get() itself. The
        // last address has an accepted scheme but no host.
        auto request = http.get(url);
        EXPECT_TRUE(request->isDone()) << url;
        EXPECT_FALSE(request->succeeded()) << url;
    }
    EXPECT_EQ(http.activeCount(), 0u);
    EXPECT_TRUE(server.received().empty());
}

TEST_F(HttpFixture, PostsABody) {
    server.route("/events", {200, "ok", "text/plain"});
    auto request = http.post(server.url("/events"), R"({"name":"x"})", "application/json");
    await(request);
    ASSERT_TRUE(request->succeeded()) << request->error();
    ASSERT_EQ(server.received().size(), 1u);
    EXPECT_EQ(server.received()[0].method, "POST");
    EXPECT_EQ(server.received()[0].body, R"({"name":"x"})");
}

TEST_F(HttpFixture, DroppedRequestIsCancelled) {
    server.route("/silent", {.status = 200, .body = "", .contentType = "text/plain", .answer = false});
    // The returned handle is discarded at once. The route never answers, so the count can only
    // drop to zero because the client lets go of a request without an owner.
    http.get(server.url("/silent"));
    engine::frames(runtime, 3);
    EXPECT_EQ(http.activeCount(), 0u);
}

}  // namespace
